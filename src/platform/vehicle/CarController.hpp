#pragma once
// The drivable car: engine, brakes and steering on the four physics wheels of its Rigidbody,
// a fuel tank and the visible wheels.
//
// The wheels are the WheelColliders on the car's objects named "FRRodaFisica", "FLRodaFisica",
// "BRRodaFisica" and "BLRodaFisica" (found below the car when it starts). Input, in this order
// of precedence: a play script's hold (drive T S SECONDS), then the keyboard (W / Up, S / Down,
// A / Left, D / Right, Space for the brake), the "Vertical" and "Horizontal" axes and the
// on-screen pedals (CarControlButton). Throttle against the direction of travel brakes first;
// once stopped it drives the other way.
//
// Fuel: litres burnt = fuelConsumption x |throttle| x seconds while the engine pulls. The
// amount is kept within 0 ... fuelCapacity every physics step and every frame, whoever wrote
// it; with an empty tank the engine does not pull.
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/scene/Transform.hpp"

namespace av {

template <class T> class Schema;
class Rigidbody;
class WheelCollider;

enum class CarControl { Throttle, Reverse, Brake, Left, Right };

class CarController : public Component {
public:
    static void describe(Schema<CarController>& s);

    float maxMotorTorque = 1600.0f;   // newton metres, shared by the driven wheels
    float maxBrakeTorque = 1000.0f;   // newton metres per wheel
    float maxSteerAngle = 30.0f;      // degrees, at a standstill
    float highSpeedSteerAngle = 8.0f; // degrees, at maxSpeedKmh
    float maxSpeedKmh = 160.0f;
    float maxReverseKmh = 30.0f;
    bool frontWheelDrive = false;     // rear-wheel drive otherwise
    bool keyboard = true;             // reads the keys and axes (the car in use does)
    // The player's steering setting: multiplies what the keys, axes and on-screen buttons ask
    // before the -1 ... 1 limit (a play script's hold is taken as given).
    float steeringSensitivity = 1.0f;

    float fuelCapacity = 70.0f;   // litres
    float fuelAmount = 70.0f;     // litres
    float fuelConsumption = 0.02f;  // litres per second at full throttle

    Ref<Transform> visualFR, visualFL, visualBR, visualBL;  // visible wheels, on their physics wheels

    void start() override;
    void fixedUpdate() override;
    void update() override;

    // Along the car's forward axis, negative when reversing.
    float speedKmh() const;
    // What the car did at the last physics step, each -1 ... 1 (brake 0 ... 1).
    float throttle() const { return throttle_; }
    float brake() const { return brake_; }
    float steering() const { return steering_; }
    bool enginePulling() const { return pulling_; }

    // A play script's hold: throttle and steering, each clamped to -1 ... 1, until released.
    void hold(float throttle, float steering);
    void release();
    bool held() const { return held_; }
    // On-screen pedals and steering buttons.
    void setControl(CarControl control, bool pressed);
    // Fuel set from outside (a play script, a pump), kept within the tank.
    void setFuel(float litres);

    WheelCollider* wheel(int i) const;  // 0 FR, 1 FL, 2 BR, 3 BL; null when missing
    Rigidbody* body() const;

private:
    void findWheels();
    void clampFuel();
    float inputThrottle() const;
    float inputSteering() const;

    Ref<WheelCollider> wheels_[4];
    bool wheelsFound_ = false;
    bool controls_[5] = {};
    bool held_ = false;
    float holdThrottle_ = 0.0f, holdSteering_ = 0.0f;
    float throttle_ = 0.0f, brake_ = 0.0f, steering_ = 0.0f;
    bool pulling_ = false;
};

}  // namespace av
