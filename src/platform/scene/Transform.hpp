#pragma once
#include <cstdint>

#include "platform/math/Math.hpp"

namespace av {

class GameObject;

// Local position, rotation and scale of an object; world values follow the parent chain.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return quatToEuler(localRotation_); }
    void setLocalPosition(const Vec3& p) { localPosition_ = p, forgetWorld(); }
    void setLocalRotation(const Quat& r) { localRotation_ = glm::normalize(r), forgetWorld(); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = eulerToQuat(degrees), forgetWorld(); }
    void setLocalScale(const Vec3& s) { localScale_ = s, forgetWorld(); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& world);
    void setRotation(const Quat& world);
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerToQuat(degrees)); }

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    Mat4 localToWorld() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;

    void translate(const Vec3& worldOffset) { setPosition(position() + worldOffset); }
    void rotate(const Vec3& axis, float degrees) {
        localRotation_ = glm::normalize(localRotation_ * angleAxis(degrees, axis));
        forgetWorld();
    }
    void lookAt(const Vec3& worldPoint, const Vec3& worldUp = kUp);

    // A stamp of the world pose and scale: it reads the same for as long as neither has
    // changed, here or above. (Asking works the world values out, so the next change counts.)
    uint32_t poseStamp() const {
        if (!worldKnown_ && !rotationKnown_) computeRotation();
        return changes_;
    }
    // From now on a change here or above is also counted by the world (World::watchedMoves):
    // the physics watches its bodies' objects so that a query can tell nothing moved at all.
    void watchMoves() { watched_ = true; }

private:
    friend class GameObject;
    const Transform* parentTransform() const;
    // The world matrix and rotation are worked out when first asked after a change here or
    // above: a car's wheels, cameras and props ask many times a frame. The rotation alone is
    // far cheaper, and what a turn written in world space needs of the parents.
    void computeWorld() const;
    void computeRotation() const;
    void forgetWorld();

    GameObject& owner_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    mutable Mat4 world_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldKnown_ = false;     // the matrix (and so the rotation)
    mutable bool rotationKnown_ = false;
    bool watched_ = false;
    uint32_t changes_ = 0;  // times the world values were forgotten after being worked out
};

}  // namespace av
