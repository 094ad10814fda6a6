#pragma once
// Stands for the car in use where a scene names "the player's car" once for all its cars
// (the GPS, the jobs, the tow service): every frame it takes the car's pose, plus `offset` in
// the car's frame. With movesCar, whoever moves it moves the car: a tow or a job that puts it
// at a spot puts the car there, at rest, by the end of that frame.
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

template <class T> class Schema;
class CarController;
class CarInUse;

class CarStandIn : public Component {
public:
    static void describe(Schema<CarStandIn>& s);

    Vec3 offset{0.0f};
    bool movesCar = true;

    void start() override;
    void lateUpdate() override;
    // A shift is not someone moving it: the car moved by the same amount.
    void onShifted(const Vec3& delta) override { placedPosition_ += delta; }

private:
    void follow();
    CarController* car();
    Ref<CarInUse> chooser_;  // found once: searching the scene every frame costs more than the rest
    bool searched_ = false;
    Vec3 placedPosition_{0.0f};
    Quat placedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool placed_ = false;
};

}  // namespace av
