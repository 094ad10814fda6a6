#pragma once
// The gamepad's way through the widgets, as console games have it: the D-pad moves a focus to
// the nearest button, slider or text field in its direction, A presses the focused button as a
// click would (on a text field it asks for the keyboard), D-pad left and right move a focused
// slider by a tenth of its range, and B presses the topmost button marked "role": "close"
// (the open panel's own way out, its "Fechar").
//
// Nothing shows until the pad is used: the first D-pad press (or A) only shows the focus. It
// starts on the scene's primary button (else the widget nearest the top left) and, when a
// panel opens (widgets show in a rectangle that showed none), moves into it, onto the panel's
// primary button or its first widget; when that panel closes it goes back to where it was. The
// mouse or a finger hides it. A focused widget that goes away otherwise hands the focus to
// what came up in its place, else to the one nearest where it was, or the focus is dropped
// when nothing is left.
//
// Buttons held rather than clicked (a car's pedals) are left out: the pad drives by itself.
#include <optional>
#include <string>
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
    // The text field A was pressed on, once: the painter gives it the keys and the keyboard.
    Component* takeTypingRequest();

private:
    struct Target {
        Component* widget;
        UiBox box;
        WidgetKind kind;
        bool primary;
    };
    static std::vector<Target> targets(const std::vector<UiItem>& items);
    // The primary button among them, else the one nearest the top left; null when empty.
    static const Target* startOf(const std::vector<const Target*>& among);
    // Where the focus goes before the commands: a new scene, a panel that opened, a widget gone.
    void follow(Engine& engine, const std::vector<Target>& all);
    void focus(const Target& t);
    void move(PadCommand direction, const std::vector<Target>& all);
    void step(PadCommand direction);

    Ref<Component> focused_;
    UiBox box_;
    bool shown_ = false;
    Ref<Component> typing_;
    Ref<Component> opener_;                       // focused when the focus went into a panel
    std::string scene_;                           // the scene of the last frame
    std::vector<const void*> lastTargets_, lastContainers_;  // only compared, never followed
};

}  // namespace av
