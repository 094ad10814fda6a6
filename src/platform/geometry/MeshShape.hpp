#pragma once
// The plain shapes objects are drawn with, and collide and walk on when they name no
// triangles of their own: the renderer, the mesh collider and the navigation mesh read them.
//   {"type": "MeshShape", "shape": "wheel", "radius": 0.35, "length": 0.25}
#include <string>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/schema/Schema.hpp"

namespace av {

enum class MeshKind { Box, Cylinder, Sphere, Plane, Wheel, Model };

template <>
struct FieldCodec<MeshKind> {
    static std::string name() { return "\"box\", \"cylinder\", \"sphere\", \"plane\", \"wheel\" or \"model\""; }
    static void read(const Json& j, MeshKind& v, ReadContext& ctx);
    static Json write(const MeshKind& v);
};

// The shape a renderer draws on its object, in the object's local space, centred on it:
//   box       `size` metres along x, y and z
//   plane     `size.x` by `size.z`, facing +y
//   sphere    `radius`
//   cylinder  `radius`, `length` along y
//   wheel     `radius`, `length` (the tyre's width) along x, the axle
//   model     the generated mesh named `model` (ModelLibrary), stretched by `size`
class MeshShape : public Component {
public:
    static void describe(Schema<MeshShape>& s);

    MeshKind shape = MeshKind::Box;
    Vec3 size{1.0f, 1.0f, 1.0f};
    float radius = 0.5f;
    float length = 1.0f;
    std::string model;
};

}  // namespace av
