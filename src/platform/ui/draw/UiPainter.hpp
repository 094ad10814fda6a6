#pragma once
// Draws the retained widgets of the world with Dear ImGui over the 3D picture: buttons
// (disabled ones dimmed), labels, input fields with a cursor, sliders, panels, and the ad
// network's banners and full-screen covers. 3D text is the renderer's (GlText).
// Presses, slider moves and typing are queued on the engine: they take effect at the next
// frame's input moment, never while the widgets are drawn.
//
// A button whose object also carries a component with "Press" and "Release" operations (a
// car's pedal or steering button) is held rather than clicked: it presses when a finger or
// the mouse goes down on it, and its Release runs (as a delayed call due at once) when that
// lifts or slides off, or when the button goes away. Several fingers hold several at once.
//
// The pad's commands move a focus between the buttons and sliders (PadFocus); the focused one
// wears a bright outline while the pad is in use, and the ad cover's close control does while
// it is up.
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/scene/Ref.hpp"
#include "platform/ui/draw/PadFocus.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "platform/ui/draw/UiScale.hpp"

#include "platform/window/EventPump.hpp"

struct ImFont;
struct ImGuiContext;
struct ImDrawList;

namespace av {

struct ScreenLayout;
class Button;
class Component;
class Engine;
class Log;
class Window;
struct UiItem;

class UiPainter {
public:
    // `dpi` 0: the display's own.
    UiPainter(Window& window, Log& log, float dpi = 0.0f);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    void processEvent(const SDL_Event& event);
    // One frame of widgets onto the bound framebuffer, taking the pad's commands.
    void draw(Engine& engine, EventPump& events);
    // What the widgets held in the frame just drawn.
    EventPump::UiFocus focus() const { return focus_; }
    // A button, field, slider or filled panel drawn at that window point in the last frame;
    // anywhere while an ad covers the screen.
    bool widgetAt(Vec2 point) const;
    const PadFocus& padFocus() const { return padFocus_; }
    // The sizes of the frame just drawn: the display's density and the UI scale.
    const UiMetrics& metrics() const { return metrics_; }
    float uiScale() const { return uiScale_; }
    // On a screen too small for the scenes' layouts at fingertip size (CompactLayout.hpp): the
    // column's page shown and how many there are.
    bool compact() const { return compact_; }
    int page() const { return page_; }
    int pages() const { return pages_; }
    // How wide and tall a text is in the painter's own font (see TextMeasure).
    TextMeasure textMeasure() const;

    // DejaVu Sans from fonts-dejavu-core; ImGui's own font (ASCII only) when it is missing.
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

private:
    struct Font {
        float points;
        ImFont* font;
    };
    const Font& fontFor(float points, bool bold) const;
    void drawItem(Engine& engine, const UiItem& item, const Pointer& pointer, const std::vector<Vec2>& holds);
    void pageButtons(const ScreenLayout& laid);
    void release(Engine& engine, Button& button);
    // True when an ad covers the screen (and the widgets under it are left out).
    bool drawAds(Engine& engine);
    void addFonts(const char* file, std::vector<Font>& into, Log& log);
    float displayDpi() const;

    Window& window_;
    ImGuiContext* context_ = nullptr;
    float pixelScale_ = 1.0f;
    float fixedDpi_ = 0.0f;
    float legible_ = 12.0f;  // the smallest text drawn, in points
    UiMetrics metrics_;
    float uiScale_ = 1.0f;
    bool compact_ = false;
    int page_ = 0, pages_ = 1;
    std::string pageScene_;  // the page goes back to the first with a new scene
    std::vector<const Component*> columnRows_;  // the compact column's widgets last frame
    std::vector<Font> fonts_, boldFonts_;
    EventPump::UiFocus focus_;
    bool keyboardRequested_ = false;
    bool fieldActive_ = false;
    const Component* typingRequest_ = nullptr;  // the field the pad's A asked for this frame
    std::vector<Ref<Button>> held_;
    std::vector<const Button*> seen_;  // held buttons drawn this frame
    std::vector<UiBox> solid_;         // what widgetAt looks at
    bool covered_ = false;
    PadFocus padFocus_;
};

}  // namespace av
