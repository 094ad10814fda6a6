/*
 * Passes an on-screen button's presses on to a car as one of its five controls. Press and Release
 * are registered as named calls, and both go through set, which parses the control name, finds a
 * car and forwards the new state.
 */
#include "platform/vehicle/CarControlButton.hpp"

#include <stdexcept>

#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"

namespace av {

namespace {

CarControl controlNamed(const std::string& name) {
    if (name == "throttle") return CarControl::Throttle;
    if (name == "reverse") return CarControl::Reverse;
    if (name == "brake") return CarControl::Brake;
    if (name == "left") return CarControl::Left;
    if (name == "right") return CarControl::Right;
    throw std::invalid_argument("unknown car control '" + name + "' (throttle, reverse, brake, left, right)");
}

}  // namespace

void CarControlButton::describe(Schema<CarControlButton>& s) {
    s.field("car", &CarControlButton::car).optional();
    s.field("control", &CarControlButton::control);
    s.call("Press", &CarControlButton::Press);
    s.call("Release", &CarControlButton::Release);
}

void CarControlButton::Press() { set(true); }
void CarControlButton::Release() { set(false); }

void CarControlButton::set(bool pressed) {
    // Parsed before the car is looked up, so an unknown name throws with nothing changed.
    const CarControl which = controlNamed(control);
    CarController* target = car.tryGet();
    if (!target) target = gameObject().getComponentInParent<CarController>();
    if (!target) target = CarInUse::current(engine());
    if (!target) throw MissingReference("no car for the " + control + " button");
    target->setControl(which, pressed);
    // Recorded only once a car has taken the state; a throw above leaves the old value.
    pressed_ = pressed;
}

}  // namespace av
