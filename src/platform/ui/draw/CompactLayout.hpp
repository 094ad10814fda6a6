#pragma once
// The widgets on a screen too small for the scenes' own layouts at a fingertip's size (a window
// a few inches across on a dense display, as a phone's): they reflow into one column of
// fingertip-tall rows at the screen's right edge, in scene order, cut into pages that fit the
// screen's height and turned by two buttons under the column. The scenes' panels (backdrops)
// give way to the column's own. On every other screen the scene's own layout stands.
#include <vector>

#include "platform/ui/draw/UiLayout.hpp"
#include "platform/ui/draw/UiScale.hpp"

namespace av {

struct ScreenLayout {
    std::vector<UiItem> items;
    float uiScale = 1.0f;  // what multiplies the canvases' scale (UiScale.hpp)
    bool compact = false;
    int page = 0;          // the page shown, 0 .. pages - 1
    int pages = 1;
    UiBox column;          // the compact column's backdrop
    UiBox previous, next;  // its page buttons, while there is more than one page
    // Every widget of the column, on whichever page, with its page.
    std::vector<std::pair<const Component*, int>> rows;
};

// True when the scene's own layout has no room for a standard button a fingertip tall.
bool needsCompactLayout(const Vec2& screen, const UiMetrics& metrics);

// The widgets of the world on this screen; `page` is clamped to the pages there are.
ScreenLayout layoutScreen(const World& world, const Vec2& screen, const TextMeasure& measure, const UiMetrics& metrics,
                          float playerFactor, int page);

// The page buttons' words.
inline constexpr const char* kPreviousPage = "< Anterior";
inline constexpr const char* kNextPage = "Próxima >";

}  // namespace av
