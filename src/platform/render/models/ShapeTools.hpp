#pragma once
// The few solids the generated models are made of, added into one mesh. Flat faces where a
// low-poly model wants a crisp edge, smooth normals only around turned (lathed) shapes.
// Profiles are counter-clockwise in their own plane (first coordinate across, second up):
// the outside is on the right of the way they run.
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/math/Math.hpp"
#include "platform/render/gl/MeshData.hpp"

namespace av::models {

// One for every shape file: a unity build puts several of them in one batch.
inline constexpr float kPi = glm::pi<float>();

// A side profile in (z, y) pushed out across x to ±halfWidth, its long edges chamfered by
// `bevel`; `tumble` draws the top in by that much on each side (a cabin's tumblehome).
void extrude(MeshData& m, const std::vector<Vec2>& profile, float halfWidth, float bevel, float tumble = 0.0f,
             const Mat4& place = Mat4(1.0f));
// A box with chamfered edges, centred on `centre`.
void bevelBox(MeshData& m, const Vec3& centre, const Vec3& size, float bevel, const Mat4& place = Mat4(1.0f));
// A profile in (r, h) turned about the h axis, which `place` puts where it belongs (the axle
// is y unless turned). `segments` around; uv: u around, v along the profile.
void lathe(MeshData& m, const std::vector<Vec2>& profile, int segments, const Mat4& place = Mat4(1.0f),
           float startAngle = 0.0f);
// An ellipsoid, smooth, `stacks` by `slices`.
void ellipsoid(MeshData& m, const Vec3& centre, const Vec3& radii, int stacks, int slices,
               const Mat4& place = Mat4(1.0f));
// A rounded limb from a to b, its radius going from ra to rb, capped with half domes.
void limb(MeshData& m, const Vec3& a, const Vec3& b, float ra, float rb, int segments, const Mat4& place = Mat4(1.0f));
// Adds `src` into `m`, moved by `place`.
void append(MeshData& m, const MeshData& src, const Mat4& place = Mat4(1.0f));
// The matrix turning the y axis onto `direction` at `origin`.
Mat4 alongY(const Vec3& origin, const Vec3& direction);

// "name:1.2,0.5" into the floats after the colon; false when there are fewer than `count`.
bool numbersAfter(std::string_view name, std::vector<float>& out, size_t count);
std::string withNumbers(std::string_view prefix, const std::vector<float>& values);

}  // namespace av::models
