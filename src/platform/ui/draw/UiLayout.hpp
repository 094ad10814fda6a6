#pragma once
// Where each widget of the world goes on a screen of a given size, in window points.
// Widgets with a UiRect go where it says; the others are stacked top to bottom in their
// parent's rectangle (the screen when no parent has a UiRect), a new column when one is full,
// so that every scene shows its buttons even before anyone lays it out.
#include <functional>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"

namespace av {

class Button;
class Component;
class GameObject;
class Text;
class UiRect;
class World;

struct UiBox {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    bool contains(const Vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// Reference units to window points: the width's and the height's ratio blended on a log
// scale, `match` 0 taking the width's, 1 the height's.
float canvasScale(const Vec2& screen, const Vec2& reference, float match);
// A UiRect inside its parent's box, sizes and offsets multiplied by scale.
UiBox placeRect(const UiBox& parent, const UiRect& rect, float scale);

enum class WidgetKind { Panel, Button, Label, Field, Slider };

struct UiItem {
    WidgetKind kind = WidgetKind::Label;
    Component* widget = nullptr;  // the Button, Text, InputField, Slider, or the panel's UiRect
    Text* label = nullptr;        // a button's label
    UiBox box;
    float scale = 1.0f;           // reference units to points here
    // A label's text as drawn: its size in points and where it lies, inside the box (a text
    // too big for its box is drawn smaller, never over what lies under it).
    float textPoints = 0.0f;
    UiBox textBox;
};

// The size a text takes at a font size (points), wrapped at a width; the painter measures
// with its font, and without one an estimate of average glyph widths serves.
using TextMeasure = std::function<Vec2(const std::string& text, float points, float wrapWidth)>;
Vec2 estimateText(const std::string& text, float points, float wrapWidth);

// Every widget to draw this frame, in scene order (later ones on top). A stacked label is as
// tall as its text, wrapped at the column's width. `uiScale` multiplies every canvas's scale
// (see UiScale.hpp); `legible` is the smallest text size drawn, in points.
std::vector<UiItem> layoutWidgets(const World& world, const Vec2& screen, const TextMeasure& measure = estimateText,
                                  float uiScale = 1.0f, float legible = 0.0f);

// Sets a label's textPoints and textBox for its box: its font size (no smaller than
// `legible`), made smaller until the text, wrapped at the box's width, fits the box's height;
// centred down the box, from its left edge.
void fitLabelText(UiItem& item, const TextMeasure& measure, float legible);

// The words on a button: its label's text, else its object's name without "Botao"/"Btn".
std::string buttonCaption(const UiItem& item);

// A held control's own component (an on-screen pedal or steering button: it has Press and
// Release, held while a finger is on it), or null for a button that is clicked.
Component* heldControlOf(const Button& button);

// Sizes of automatically stacked widgets, in reference units.
struct AutoLayout {
    static constexpr float kMargin = 16.0f;
    static constexpr float kGap = 8.0f;
    static constexpr float kColumnWidth = 300.0f;
    // A fingertip at the smallest scale the screens players have (800 x 600) give.
    static constexpr float kButtonHeight = 48.0f;
    static constexpr float kFieldHeight = 48.0f;
    static constexpr float kSliderHeight = 48.0f;
};

}  // namespace av
