#pragma once
#include "platform/math/Math.hpp"
#include "platform/render/RenderFields.hpp"
#include "platform/scene/Component.hpp"

namespace av {

// The shape a renderer draws on its object, in the object's local space, centred on it:
//   box       `size` metres along x, y and z
//   plane     `size.x` by `size.z`, facing +y
//   sphere    `radius`
//   cylinder  `radius`, `length` along y
//   wheel     `radius`, `length` (the tyre's width) along x, the axle
class MeshShape : public Component {
public:
    static void describe(Schema<MeshShape>& s);

    MeshKind shape = MeshKind::Box;
    Vec3 size{1.0f, 1.0f, 1.0f};
    float radius = 0.5f;
    float length = 1.0f;
};

}  // namespace av
