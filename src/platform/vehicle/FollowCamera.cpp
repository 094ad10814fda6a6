#include "platform/vehicle/FollowCamera.hpp"

#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"

namespace av {

void FollowCamera::describe(Schema<FollowCamera>& s) {
    s.field("target", &FollowCamera::target).optional();
    s.field("distance", &FollowCamera::distance);
    s.field("height", &FollowCamera::height);
    s.field("lookHeight", &FollowCamera::lookHeight);
    s.field("damping", &FollowCamera::damping);
    s.field("lookAhead", &FollowCamera::lookAhead);
    s.field("distanceScale", &FollowCamera::distanceScale);
}

void FollowCamera::lookUpFollowed() {
    // Every rig of every car asks each frame, and the answer changes only with the hierarchy
    // (a new parent, a component added or gone, which the world's switches count) or the
    // target: the search up the parents is done again only then.
    Transform* aimed = target.tryGet();
    const uint64_t switches = gameObject().world().switches();
    if (lookedUp_ && lookedUpAt_ == switches && lookedUpTarget_ == aimed) return;
    followed_ = aimed;
    if (!followed_) {
        GameObject* parent = gameObject().parent();
        CarController* car = parent ? parent->getComponentInParent<CarController>() : nullptr;
        followed_ = car ? &car->transform() : nullptr;
    }
    followedCar_ = followed_ ? followed_->gameObject().getComponentInParent<CarController>() : nullptr;
    lookedUp_ = true;
    lookedUpAt_ = switches;
    lookedUpTarget_ = aimed;
}

void FollowCamera::start() { placed_ = false; }

void FollowCamera::lateUpdate() {
    lookUpFollowed();
    Transform* t = followed_;
    if (!t) throw MissingReference("follow camera has no target");
    CarController* car = followedCar_;
    // Only the car in use has live cameras: the rigs of the others wait, and snap into place
    // once their car is taken.
    if (car && car != CarInUse::current(engine())) {
        placed_ = false;
        return;
    }
    // Behind along the target's heading, kept level so the view does not roll with the body.
    Vec3 back = -t->forward();
    back.y = 0.0f;
    back = glm::length(back) > 1e-4f ? glm::normalize(back) : Vec3(0.0f, 0.0f, -1.0f);
    // Scaled together, so a farther rig looks down at the same angle.
    const Vec3 wanted = t->position() + (back * distance + Vec3(0.0f, height, 0.0f)) * distanceScale;
    const float dt = engine().time().deltaTime;
    if (!placed_ || damping <= 0.0f) {
        place_ = wanted;
        placed_ = true;
    } else {
        place_ += (wanted - place_) * (1.0f - std::exp(-damping * dt));
    }
    // Never onto the car nor far behind it: the lag is in the heading, not in the distance.
    const Vec3 pivot = t->position() + Vec3(0.0f, lookHeight, 0.0f);
    const float reach = glm::length(back * distance + Vec3(0.0f, height, 0.0f)) * distanceScale;
    Vec3 out = place_ - pivot;
    const float length = glm::length(out);
    if (length < 1e-3f) out = wanted - pivot;
    else if (length < 0.8f * reach) out *= 0.8f * reach / length;
    else if (length > 1.5f * reach) out *= 1.5f * reach / length;
    place_ = pivot + out;
    // A wall, a building or a sign's board between the car and the rig: stand in front of it.
    Vec3 shown = place_;
    if (auto* physics = engine().system<PhysicsSystem>()) {
        const Rigidbody* own = car ? car->getComponent<Rigidbody>() : nullptr;
        const float span = glm::length(place_ - pivot);
        if (span > 0.5f) {
            const Vec3 dir = (place_ - pivot) / span;
            // The ground the pivot stands on (a map rig's, looking straight down) is not in the way.
            if (auto hit = physics->raycast(pivot, dir, span);
                hit && hit->distance > 0.2f && hit->collider && hit->collider->attachedRigidbody() != own)
                shown = pivot + dir * std::max(0.5f, hit->distance - 0.4f);
        }
    }
    transform().setPosition(shown);
    transform().lookAt(pivot + t->forward() * Vec3(1.0f, 0.0f, 1.0f) * lookAhead);
}

}  // namespace av
