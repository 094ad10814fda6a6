#pragma once
// Walks its object over the navigation mesh toward a destination: the path is planned on the
// mesh around obstacles, and the object moves along it every frame at up to `speed`, speeding
// up and slowing down by `acceleration`, turning toward where it goes at `angularSpeed`, and
// stopping `stoppingDistance` short of the end. The object's position is read every frame, so
// something else may move it (a teleport); the path is planned again from there.
#include <limits>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

class NavMeshAgent : public Component {
public:
    static void describe(Schema<NavMeshAgent>& s);

    float speed = 3.5f;           // metres per second
    float acceleration = 8.0f;    // metres per second squared
    float angularSpeed = 360.0f;  // degrees per second
    float stoppingDistance = 0.0f;
    float baseOffset = 0.0f;      // height of the object's origin above the mesh
    bool isStopped = false;

    void update() override;
    void onShifted(const Vec3& delta) override;

    void SetDestination(const Vec3& target) { setDestination(target); }
    // False when the target is nowhere near the mesh (the agent then keeps its old path).
    bool setDestination(const Vec3& target);
    void ResetPath();

    bool hasPath() const { return pathOk_ && !corners_.empty(); }
    bool hasDestination() const { return hasDestination_; }
    const Vec3& destination() const { return destination_; }
    // Along the path still to walk; infinity while a destination has no path.
    float remainingDistance() const;
    Vec3 velocity() const { return velocity_; }
    const std::vector<Vec3>& pathCorners() const { return corners_; }

private:
    bool plan();

    Vec3 destination_{0.0f};
    Vec3 planned_{0.0f};  // the destination the current path was planned to
    bool hasDestination_ = false;
    bool pathOk_ = false;
    std::vector<Vec3> corners_;
    Vec3 left_{0.0f};  // where the agent put its object last frame
    bool placed_ = false;
    float sincePlan_ = 0.0f;
    float currentSpeed_ = 0.0f;
    Vec3 velocity_{0.0f};
};

}  // namespace av
