#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;

// Shows, hides or flips another object from a button: panels that open and close.
class ObjectSwitch : public Component {
public:
    static void describe(Schema<ObjectSwitch>& s);
    Ref<GameObject> target;
    void Show() { target->setActive(true); }
    void Hide() { target->setActive(false); }
    void Toggle() { target->setActive(!target->activeSelf()); }
};

}  // namespace av
