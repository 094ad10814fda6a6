/*
 * Chooses between the scene's own layout and a single paged column, and works out the boxes for
 * either. Both paths get their items from layoutWidgets; the compact one then filters them, gives
 * each a row height, spreads the rows over pages and places only those of the page asked for.
 * Sizes in reference units become points through one scale, which makes a standard button a
 * fingertip tall before the player's factor is applied.
 */
#include "platform/ui/draw/CompactLayout.hpp"

#include <algorithm>

#include "platform/scene/GameObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

namespace {

// In reference units at the compact scale (a standard button a fingertip tall).
constexpr float kMargin = 8.0f;
constexpr float kGap = 6.0f;
constexpr float kColumnWidth = 340.0f;

const Vec2 kReference(1280.0f, 720.0f);

// The row an item takes, in points: a fingertip for what is pressed, the wrapped text for a label.
float rowHeight(const UiItem& item, float s, float width, float legible, const TextMeasure& measure) {
    switch (item.kind) {
        case WidgetKind::Button: {
            const float font = item.label ? item.label->fontSize : 0.0f;
            // A large label makes its button taller: 1.6 times the font size, once that passes the
            // standard height.
            return std::max(kStandardButton, font * 1.6f) * s;
        }
        case WidgetKind::Label: {
            const auto& text = static_cast<const Text&>(*item.widget);
            const float points = std::max(text.fontSize * s, legible);
            // The wrapped height plus a little air: 20-point text on one line measuring 24 gives a
            // row of 31.
            return measure(text.prefix + text.text, points, width).y + points * 0.35f;
        }
        default:
            return kStandardButton * s;
    }
}

bool takesARow(const UiItem& item) {
    if (item.kind == WidgetKind::Panel) return false;
    // Judged by the text alone, so a label with only a prefix gets no row.
    if (item.kind == WidgetKind::Label) return !static_cast<const Text&>(*item.widget).text.empty();
    return true;
}

}  // namespace

bool needsCompactLayout(const Vec2& screen, const UiMetrics& metrics) {
    const float canvas = canvasScale(screen, kReference, 0.5f);
    if (canvas <= 0.0f) return false;
    // Compares the scale that a fingertip-tall button needs with the room the layout has. The 0.1
    // % slack keeps rounding from switching layouts when the two are equal.
    return metrics.fingertip() / (kStandardButton * canvas) > layoutRoom(screen, canvas) * 1.001f;
}

ScreenLayout layoutScreen(const World& world, const Vec2& screen, const TextMeasure& measure, const UiMetrics& metrics,
                          float playerFactor, int page) {
    ScreenLayout out;
    const float canvas = canvasScale(screen, kReference, 0.5f);
    if (!needsCompactLayout(screen, metrics)) {
        out.uiScale = uiScale(screen, canvas, metrics, playerFactor);
        out.items = layoutWidgets(world, screen, measure, out.uiScale, metrics.legibleText());
        return out;
    }
    out.compact = true;
    const float factor = std::clamp(playerFactor, UiScaleSetting::kMin, UiScaleSetting::kMax);
    const float s = metrics.fingertip() / kStandardButton * factor;  // points a reference unit
    // Divided by the canvas scale because uiScale multiplies it: the product is `s` again.
    out.uiScale = s / canvas;
    std::vector<UiItem> all = layoutWidgets(world, screen, measure, out.uiScale, metrics.legibleText());

    const float margin = kMargin * s, gap = kGap * s;
    // At s = 1 a screen 300 wide gives 300 - 16 = 284, while a wide one stops at 340. The floor of
    // 1 keeps the width positive on a tiny screen.
    const float width = std::max(std::min(screen.x - 2.0f * margin, kColumnWidth * s), 1.0f);
    const float left = screen.x - margin - width;
    const float legible = metrics.legibleText();
    std::vector<std::pair<UiItem, float>> rows;
    float total = 0.0f;
    for (UiItem& item : all) {
        if (!takesARow(item)) continue;
        const float h = rowHeight(item, s, width, legible, measure);
        // Text no smaller than legible, whatever size the scene gave it.
        const Text* text = item.kind == WidgetKind::Label ? static_cast<const Text*>(item.widget) : item.label;
        // With s = 1 and 15 points legible, 12-unit text is scaled by 1.25, while 20-unit text
        // keeps 1.
        item.scale = text && text->fontSize > 0.0f ? std::max(s, legible / text->fontSize) : s;
        rows.emplace_back(item, h);
        total += h + gap;
    }
    const float fullRoom = screen.y - 2.0f * margin;
    // The total carries a gap after its last row too, which is taken off: three rows of 50 with
    // gaps of 6 add up to 168 but fill 162.
    const bool paged = total - gap > fullRoom;
    const float buttonRow = kStandardButton * s;
    const float room = std::max(paged ? fullRoom - buttonRow - gap : fullRoom, 1.0f);

    // Pages in turn: a row that does not fit starts the next one.
    std::vector<int> pageOf(rows.size(), 0);
    std::vector<float> topOf(rows.size(), 0.0f);
    int pages = 1;
    float y = 0.0f;
    for (size_t i = 0; i < rows.size(); ++i) {
        float& h = rows[i].second;
        h = std::min(h, room);
        // With room for 100 and gaps of 6, rows of 50, 40 and 30 go at 0 and 56, then the third
        // opens page two at 0. The test on y keeps a row at the top of a page from starting
        // another; the cap above makes sure it fits.
        if (y > 0.0f && y + h > room) {
            ++pages;
            y = 0.0f;
        }
        pageOf[i] = pages - 1;
        topOf[i] = y;
        y += h + gap;
    }
    out.pages = pages;
    out.page = std::clamp(page, 0, pages - 1);
    const float top = margin;
    out.column = UiBox{{left - gap, top - gap}, {left + width + gap, screen.y - margin + gap}};
    for (size_t i = 0; i < rows.size(); ++i) {
        // Recorded before the page test, so that widgets on the other pages are listed as well.
        out.rows.emplace_back(rows[i].first.widget, pageOf[i]);
        if (pageOf[i] != out.page) continue;
        UiItem item = rows[i].first;
        item.box = UiBox{{left, top + topOf[i]}, {left + width, top + topOf[i] + rows[i].second}};
        fitLabelText(item, measure, legible);
        out.items.push_back(item);
    }
    if (paged) {
        // Two equal buttons with one gap between them fill the column's width, in the strip that
        // `room` left free.
        const float half = (width - gap) * 0.5f;
        const float by = screen.y - margin - buttonRow;
        out.previous = UiBox{{left, by}, {left + half, by + buttonRow}};
        out.next = UiBox{{left + half + gap, by}, {left + width, by + buttonRow}};
    }
    return out;
}

}  // namespace av
