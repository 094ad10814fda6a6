#pragma once
// Where a widget or panel sits on the screen. Sizes and offsets are in the units of a
// reference screen (UiCanvas, 1280 by 720 unless a canvas says otherwise) and scale with the
// window. Fractions and positions count from the top-left corner, y downwards.
//
//   {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
//    "size": [220, 60], "offset": [-16, 16]}          220 by 60, 16 in from the top right
//   {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
//    "size": [0, 80]}                                  a strip along the bottom, full width
//
// The anchors are fractions of the parent's rectangle (the nearest parent with a UiRect, else
// the screen); `size` is added to the span between them, and `offset` moves the pivot
// (a fraction of the widget's own rectangle) away from the anchors' point. A panel with a
// `color` whose alpha is above 0 is filled with it. Widgets without a UiRect are stacked one
// under the other in their parent's rectangle.
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

class UiRect : public Component {
public:
    static void describe(Schema<UiRect>& s);
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{240.0f, 48.0f};
    Vec2 offset{0.0f, 0.0f};
    Vec4 color{0.0f, 0.0f, 0.0f, 0.0f};
};

// How the widgets under it scale: by the window's size against the reference resolution,
// `match` 0 following the width, 1 the height, in between a blend of both. An `exclusive`
// canvas is a screen of its own: while one is active, only the widgets under it are drawn and
// take presses, whatever else the scene holds (the photo mode's few buttons).
class UiCanvas : public Component {
public:
    static void describe(Schema<UiCanvas>& s);
    Vec2 referenceResolution{1280.0f, 720.0f};
    float match = 0.5f;
    bool exclusive = false;
};

}  // namespace av
