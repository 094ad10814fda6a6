#pragma once
// What the player presses (a button, in the widgets). A press gathered between frames waits
// for the frame's input moment and happens then only if the target can still be pressed.
#include "platform/scene/Component.hpp"

namespace av {

class Pressable : public Component {
public:
    virtual bool pressable() const = 0;
    virtual void press() = 0;
};

}  // namespace av
