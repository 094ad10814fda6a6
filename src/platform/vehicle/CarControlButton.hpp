#pragma once
// An on-screen pedal or steering button of a car's driving controls: Press when the finger
// goes down, Release when it lifts. The car is the one named, else the car above the button,
// else the car in use.
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

template <class T> class Schema;
class CarController;

class CarControlButton : public Component {
public:
    static void describe(Schema<CarControlButton>& s);

    Ref<CarController> car;
    // "throttle", "reverse", "brake", "left" or "right".
    std::string control = "throttle";

    void Press();
    void Release();
    bool pressed() const { return pressed_; }

private:
    void set(bool pressed);
    bool pressed_ = false;
};

}  // namespace av
