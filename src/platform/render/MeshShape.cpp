/*
 * Binds the scene-file keys of a mesh shape to the members holding their values.
 */
#include "platform/render/MeshShape.hpp"

namespace av {

void MeshShape::describe(Schema<MeshShape>& s) {
    s.field("shape", &MeshShape::shape);
    s.field("size", &MeshShape::size);
    s.field("radius", &MeshShape::radius);
    s.field("length", &MeshShape::length);
}

}  // namespace av
