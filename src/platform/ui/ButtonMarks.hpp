#pragma once
// What keeps a button's selected mark (Button::selected) true to the game: a toggle shows
// whether what it switches is on ("Farol" while the headlights are), a choice among several
// shows the one in use (the graphics level). Set in the late update, after the presses.
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;

// Marks the button on its object while `target` is active.
class SelectedWhenActive : public Component {
public:
    static void describe(Schema<SelectedWhenActive>& s);
    Ref<GameObject> target;
    void lateUpdate() override;
};

// Marks the button on its object while the graphics quality is `level`.
class SelectedAtQuality : public Component {
public:
    static void describe(Schema<SelectedAtQuality>& s);
    int level = 0;
    void lateUpdate() override;
};

}  // namespace av
