#pragma once
#include <string>

#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"

namespace av {

// The button carried by a scene object; a missing one is a missing reference, so the step
// that needs it stops as any other missing reference does.
inline Button& buttonOn(const Ref<GameObject>& object) {
    GameObject& o = object.get();
    Button* b = o.getComponent<Button>();
    if (!b) throw MissingReference("object '" + o.name() + "' carries no Button");
    return *b;
}

// Hides every element of a list of objects except the one at `shown`, which is shown; an
// index outside the list stops there, after the others are hidden.
// The shown one is never hidden on the way: a switch, even one undone at once, makes the
// engine look again at every component waiting to start.
template <class List>
void showOnly(const List& objects, int shown) {
    const auto index = static_cast<size_t>(shown);
    for (size_t i = 0; i < objects.size(); ++i) {
        GameObject& o = *objects[i];  // a missing one stops the walk here, as any missing reference does
        if (i != index) o.setActive(false);
    }
    objects.at(index)->setActive(true);
}

}  // namespace av
