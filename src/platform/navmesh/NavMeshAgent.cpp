/*
 * Walks an object along a planned path over the navigation mesh, one step per frame.
 * setDestination() stores a target; update() calls plan() when the target, the object's place or
 * the plan's age calls for it, sets a speed from remainingDistance() and moves along corners_.
 * Corners already reached are taken off the front, so the list holds what is still to walk. Path
 * points lie at the feet, baseOffset below the object's origin.
 */
#include "platform/navmesh/NavMeshAgent.hpp"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/navmesh/NavMeshSystem.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

namespace {

// Plans are refreshed this often even when the destination stays put (others move about).
constexpr float kReplanSeconds = 0.5f;
// A destination that moved less than this keeps the current plan.
constexpr float kDestinationSlack = 0.1f;
// An object found farther than this from where the agent left it was moved by someone else.
constexpr float kJumpMetres = 0.5f;

// A quaternion and its negative are the same rotation, hence the abs; the min keeps rounding from
// pushing acos out of its range. With 90 degrees to turn and 6 allowed, the slerp goes 6/90 of the
// way.
Quat turnToward(const Quat& from, const Quat& to, float maxDegrees) {
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(from, to)));
    const float angle = glm::degrees(2.0f * std::acos(cosHalf));
    if (angle <= maxDegrees || angle < 1e-3f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace

void NavMeshAgent::describe(Schema<NavMeshAgent>& s) {
    s.field("speed", &NavMeshAgent::speed);
    s.field("acceleration", &NavMeshAgent::acceleration);
    s.field("angularSpeed", &NavMeshAgent::angularSpeed);
    s.field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    s.field("baseOffset", &NavMeshAgent::baseOffset);
    s.field("isStopped", &NavMeshAgent::isStopped);
    s.call("ResetPath", &NavMeshAgent::ResetPath);
}

// The target is stored whatever the result, which tells whether the mesh has a point within 25 m
// across and 50 m up or down. Planning waits for update().
bool NavMeshAgent::setDestination(const Vec3& target) {
    destination_ = target;
    hasDestination_ = true;
    const NavMesh* mesh = NavMeshSystem::of(engine()).mesh();
    Vec3 onMesh;
    return mesh && mesh->nearest(target, 25.0f, onMesh);
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    corners_.clear();
    currentSpeed_ = 0.0f;
    velocity_ = Vec3(0.0f);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    if (!pathOk_) return std::numeric_limits<float>::infinity();
    float total = 0.0f;
    Vec3 at = transform().position() - Vec3(0.0f, baseOffset, 0.0f);
    for (const Vec3& c : corners_) {
        total += glm::length(c - at);
        at = c;
    }
    return total;
}

bool NavMeshAgent::plan() {
    const NavMesh* mesh = NavMeshSystem::of(engine()).mesh();
    const Vec3 feet = transform().position() - Vec3(0.0f, baseOffset, 0.0f);
    planned_ = destination_;
    sincePlan_ = 0.0f;
    pathOk_ = mesh && mesh->findPath(feet, destination_, corners_);
    // With pathOk_ false, update() plans again on its next run instead of waiting for
    // kReplanSeconds.
    if (!pathOk_) corners_.clear();
    return pathOk_;
}

void NavMeshAgent::update() {
    // Cleared first, so the early returns below report a standing agent.
    velocity_ = Vec3(0.0f);
    if (!hasDestination_ || isStopped) return;
    const NavMesh* mesh = NavMeshSystem::of(engine()).mesh();
    if (!mesh) return;
    const float dt = engine().time().deltaTime;
    Transform& t = transform();
    const Vec3 up(0.0f, baseOffset, 0.0f);
    const Vec3 feet = t.position() - up;

    sincePlan_ += dt;
    // left_ means nothing until the agent has moved its object once, which placed_ records.
    const bool jumped = placed_ && glm::length(feet - left_) > kJumpMetres;
    if (!pathOk_ || jumped || glm::length(planned_ - destination_) > kDestinationSlack || sincePlan_ >= kReplanSeconds)
        plan();
    if (!pathOk_) return;

    // Speed: up to `speed`, and down in time to stop stoppingDistance short of the end.
    const float remaining = remainingDistance();
    const float toGo = remaining - stoppingDistance;
    float wanted = toGo > 0.0f ? speed : 0.0f;
    // The highest speed that can still brake to zero over toGo: with acceleration 8 and 0.25 m
    // left, sqrt(2 * 8 * 0.25) = 2 m/s.
    if (acceleration > 0.0f) wanted = std::min(wanted, std::sqrt(2.0f * acceleration * std::max(toGo, 0.0f)));
    // Without acceleration the allowed change is the full speed, so the wanted speed is reached at
    // once.
    const float change = acceleration > 0.0f ? acceleration * dt : speed;
    currentSpeed_ = std::clamp(wanted, currentSpeed_ - change, currentSpeed_ + change);
    currentSpeed_ = std::max(currentSpeed_, 0.0f);
    float step = std::min(currentSpeed_ * dt, std::max(toGo, 0.0f));

    Vec3 at = feet;
    // One step may pass several corners: with 0.5 m to go and a corner 0.2 m away, 0.3 m is left
    // for the next leg. The division by d is reached only when d is greater than step, so never
    // with zero.
    while (step > 0.0f && !corners_.empty()) {
        const Vec3 way = corners_.front() - at;
        const float d = glm::length(way);
        if (d <= step) {
            at = corners_.front();
            step -= d;
            corners_.erase(corners_.begin());
        } else {
            at += way * (step / d);
            step = 0.0f;
        }
    }
    Vec3 onMesh;
    // Just the height comes from the mesh; x and z stay on the planned line.
    if (mesh->nearest(at, 1.0f, onMesh)) at.y = onMesh.y;

    Vec3 heading = at - feet;
    heading.y = 0.0f;
    if (glm::length(heading) > 1e-4f) t.setRotation(turnToward(t.rotation(), lookRotation(heading), angularSpeed * dt));
    velocity_ = dt > 0.0f ? (at - feet) / dt : Vec3(0.0f);
    t.setPosition(at + up);
    left_ = at;
    placed_ = true;
}

void NavMeshAgent::onShifted(const Vec3& delta) {
    // The walk goes on where it was: the mesh moved by the same amount.
    destination_ += delta;
    // Left behind, these two would make a large shift look like a new destination or a jump and
    // cause a needless replan.
    planned_ += delta;
    left_ += delta;
    for (Vec3& c : corners_) c += delta;
}

}  // namespace av
