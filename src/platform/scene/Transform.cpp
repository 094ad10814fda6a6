#include "platform/scene/Transform.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.hpp"

namespace av {

const Transform* Transform::parentTransform() const {
    GameObject* parent = owner_.parent();
    return parent ? &parent->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parentTransform();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parentTransform();
    return p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parentTransform();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

Mat4 Transform::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    const Transform* p = parentTransform();
    return p ? p->localToWorld() * local : local;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return Vec3(localToWorld() * Vec4(local, 1.0f));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(localToWorld()) * Vec4(world, 1.0f));
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parentTransform();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

void Transform::setRotation(const Quat& world) {
    const Transform* p = parentTransform();
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    setRotation(lookRotation(worldPoint - position(), worldUp));
}

}  // namespace av
