#pragma once
// Moving a large part of the world at once without it counting as motion: a floating origin
// brings the town back toward (0, 0, 0) this way. The objects jump; their physics bodies jump
// with them keeping their velocities (a kinematic body gets no push from the jump), the
// navigation mesh moves along when every walkable surface moved, and every component under a
// moved object hears onShifted so it can move the world positions it keeps.
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

class Engine;
class GameObject;
class Transform;

// Each object's world position += delta, in order; an object listed twice, or under another
// listed one, moves once per listing. Every reference is checked before anything moves, so a
// dead one (MissingReference) leaves the world as it was.
void shiftObjects(Engine& engine, const std::vector<Ref<Transform>>& objects, const Vec3& delta);

// Where the scene file's (0, 0, 0) is now: the sum of this scene's shifts. Positions that come
// from outside the world (a play script's, a stored one) are in the scene file's frame and
// are placed by adding this.
Vec3 sceneOrigin(Engine& engine);

// How many times `object` moved in a shift of `roots`: once for each listed root that is the
// object itself or above it.
int timesShifted(const GameObject& object, const std::vector<GameObject*>& roots);

}  // namespace av
