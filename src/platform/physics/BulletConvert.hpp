#pragma once
// glm <-> Bullet values. Private to the physics layer.
#include "platform/math/Math.hpp"
#include "platform/physics/PhysicsTypes.hpp"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace av::bullet {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
// Rotations are normalised on the way in: a slightly long quaternion would scale the basis,
// and a zero one (a value-initialised glm::quat) counts as no rotation.
inline btQuaternion toBt(const Quat& q) {
    Quat n = glm::normalize(q);
    return {n.x, n.y, n.z, n.w};
}
inline btTransform toBt(const Pose& p) { return btTransform(toBt(p.rotation), toBt(p.position)); }

inline Vec3 toVec3(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline Quat toQuat(const btQuaternion& q) { return {float(q.w()), float(q.x()), float(q.y()), float(q.z())}; }
inline Pose toPose(const btTransform& t) { return {toVec3(t.getOrigin()), toQuat(t.getRotation())}; }

}  // namespace av::bullet
