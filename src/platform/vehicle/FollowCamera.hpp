#pragma once
// A driving camera rig: keeps behind and above its target, easing toward the place every
// frame, and looks at a point above the target (and `lookAhead` metres in front of it, so the
// road ahead shows). Works as a child of the car too: it keeps its own world position from
// frame to frame. It stays between 0.8 and 1.5 times its distance from the target whatever
// the target does (a car reversing into a lagging camera), and pulls in before a wall or a
// building that would come between it and the target. A rig on a car other than the car in
// use (CarInUse::current) does nothing: only the car being driven is looked at.
#include <cstdint>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/scene/Transform.hpp"

namespace av {

template <class T> class Schema;
class CarController;

class FollowCamera : public Component {
public:
    static void describe(Schema<FollowCamera>& s);

    Ref<Transform> target;  // empty: the car above the rig
    float distance = 6.0f;
    float height = 2.2f;
    float lookHeight = 1.0f;
    float damping = 5.0f;  // per second; 0 snaps
    float lookAhead = 0.0f;  // metres in front of the target the rig looks at
    float distanceScale = 1.0f;  // the player's camera setting: multiplies distance and height

    void start() override;
    void lateUpdate() override;
    void onShifted(const Vec3& delta) override { place_ += delta; }

private:
    // The transform followed (the target, else the car above the rig) and the car it is on.
    void lookUpFollowed();
    Transform* followed_ = nullptr;
    CarController* followedCar_ = nullptr;
    bool lookedUp_ = false;
    uint64_t lookedUpAt_ = 0;           // the world's switches then
    Transform* lookedUpTarget_ = nullptr;
    Vec3 place_{0.0f};
    bool placed_ = false;
};

}  // namespace av
