#pragma once
// The gamepad's way through the widgets, as console games have it: the D-pad moves a focus to
// the nearest button or slider in its direction, A presses the focused button as a click
// would, D-pad left and right move a focused slider by a tenth of its range, and B presses the
// topmost button captioned "Fechar" (the open panel's own way out).
//
// Nothing shows until the pad is used: the first D-pad press (or A) only shows the focus, on
// the widget last focused if it is still there, else on the one nearest the top left. The
// mouse or a finger hides it again. A focused widget that goes away hands the focus to the
// one nearest where it was, or the focus is dropped when nothing is left.
//
// Buttons held rather than clicked (a car's pedals) are left out: the pad drives by itself.
#include <optional>
#include <vector>

#include "platform/scene/Ref.hpp"
#include "platform/ui/draw/UiLayout.hpp"

namespace av {

class Component;
class Engine;

enum class PadCommand { Up, Down, Left, Right, Press, Back, Pointer };

class PadFocus {
public:
    // Follows this frame's widgets (drawn in this order, later ones on top), then the commands.
    void apply(Engine& engine, const std::vector<UiItem>& items, const std::vector<PadCommand>& commands);
    // The focused widget's box when the focus shows.
    std::optional<UiBox> shownBox() const;
    // The focused widget, shown or not.
    Component* focused() const { return focused_.tryGet(); }
    bool shown() const { return shown_ && focused_.valid(); }
    void hide() { shown_ = false; }

private:
    struct Target {
        Component* widget;
        UiBox box;
        bool slider;
    };
    static std::vector<Target> targets(const std::vector<UiItem>& items);
    void focus(const Target& t);
    void move(PadCommand direction, const std::vector<Target>& all);
    void step(Engine& engine, PadCommand direction);

    Ref<Component> focused_;
    UiBox box_;
    bool shown_ = false;
};

}  // namespace av
