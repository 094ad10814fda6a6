#include "platform/scene/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"

namespace av {

const Transform* Transform::parentTransform() const {
    GameObject* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

void Transform::computeWorld() const {
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    const Transform* p = parentTransform();
    if (p && !p->worldKnown_) p->computeWorld();
    world_ = p ? p->world_ * local : local;
    if (!rotationKnown_) computeRotation();
    worldKnown_ = true;
}

void Transform::computeRotation() const {
    const Transform* p = parentTransform();
    if (p && !p->rotationKnown_) p->computeRotation();
    worldRotation_ = p ? glm::normalize(p->worldRotation_ * localRotation_) : localRotation_;
    rotationKnown_ = true;
}

void Transform::forgetWorld() {
    // A child has only worked out its world values after its parent did, so one that does
    // not know its own has no child that knows theirs.
    if (!worldKnown_ && !rotationKnown_) return;
    worldKnown_ = rotationKnown_ = false;
    ++changes_;
    if (watched_) owner_.world().noteWatchedMove();
    for (GameObject* c : owner_.children()) c->transform().forgetWorld();
}

Vec3 Transform::position() const {
    const Transform* p = parentTransform();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    if (!rotationKnown_) computeRotation();
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parentTransform();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Mat4 Transform::localToWorld() const {
    if (!worldKnown_) computeWorld();
    return world_;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    if (!worldKnown_) computeWorld();
    return Vec3(world_ * Vec4(local, 1.0f));
}

// Undone a step at a time from the top of the chain: each step's translation, rotation and
// scale taken back in turn costs far less than a general inverse of the world matrix.
Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    const Transform* p = parentTransform();
    const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
    return (glm::conjugate(localRotation_) * (inParent - localPosition_)) / localScale_;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parentTransform();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    forgetWorld();
}

void Transform::setRotation(const Quat& world) {
    const Transform* p = parentTransform();
    localRotation_ = glm::normalize(p ? glm::conjugate(p->rotation()) * world : world);
    forgetWorld();
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    setRotation(lookRotation(worldPoint - position(), worldUp));
}

}  // namespace av
