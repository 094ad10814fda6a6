#pragma once
// glm <-> Bullet values. Private to the physics layer.
#include "platform/math/Math.hpp"
#include "platform/physics/PhysicsTypes.hpp"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace av::bullet {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
// Rotations are normalised on the way in: a slightly long quaternion would scale the basis.
inline btTransform toBt(const Pose& p) { return btTransform(toBt(glm::normalize(p.rotation)), toBt(p.position)); }

inline Vec3 toVec3(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline Quat toQuat(const btQuaternion& q) { return {float(q.w()), float(q.x()), float(q.y()), float(q.z())}; }
inline Pose toPose(const btTransform& t) { return {toVec3(t.getOrigin()), toQuat(t.getRotation())}; }

}  // namespace av::bullet
