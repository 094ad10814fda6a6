#pragma once
// Drives a car along the GPS route the way a player would: it steers toward the route's
// waypoints in turn (the destination object once the route is down to its last waypoint),
// slows for sharp turns, and backs off an obstacle it has run into. Used by the play
// script's `autopilot` command.
#include <string>

#include "platform/math/Math.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

class CarController;
class Engine;
class GPS;

class Autopilot {
public:
    Autopilot(Engine& engine, CarController& car);
    ~Autopilot();

    // Finds the scene's GPS; false (with why) when there is none or its guidance is off.
    bool start(std::string& why);
    // Sets the car's controls for the next frame; false once guidance has switched off.
    bool steer();
    // Gives the car back to its own controls.
    void stop();
    // Where it is: "route 4 waypoints, 120 m to the destination".
    std::string progress() const;

    // The point it steers for now.
    Vec3 aim() const { return aim_; }

private:
    Engine& engine_;
    Ref<CarController> car_;
    Ref<GPS> gps_;
    Vec3 aim_{0.0f};
    float stuckTime_ = 0.0f;    // seconds spent pushing without moving
    float reverseTime_ = 0.0f;  // seconds left backing off
};

}  // namespace av
