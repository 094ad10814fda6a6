#include "platform/vehicle/FollowCamera.hpp"

#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"

namespace av {

void FollowCamera::describe(Schema<FollowCamera>& s) {
    s.field("target", &FollowCamera::target).optional();
    s.field("distance", &FollowCamera::distance);
    s.field("height", &FollowCamera::height);
    s.field("lookHeight", &FollowCamera::lookHeight);
    s.field("damping", &FollowCamera::damping);
    s.field("distanceScale", &FollowCamera::distanceScale);
}

Transform* FollowCamera::followed() const {
    if (Transform* t = target.tryGet()) return t;
    GameObject* parent = gameObject().parent();
    CarController* car = parent ? parent->getComponentInParent<CarController>() : nullptr;
    return car ? &car->transform() : nullptr;
}

void FollowCamera::start() { placed_ = false; }

void FollowCamera::lateUpdate() {
    Transform* t = followed();
    if (!t) throw MissingReference("follow camera has no target");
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
    transform().setPosition(place_);
    transform().lookAt(t->position() + Vec3(0.0f, lookHeight, 0.0f));
}

}  // namespace av
