/*
 * Converts MeshKind to and from its JSON text and describes MeshShape's fields to the schema.
 * read() and write() search the same table, so a kind that is written reads back unchanged.
 */
#include "platform/geometry/MeshShape.hpp"

#include <utility>

namespace av {

namespace {
// A new kind needs a row here and its word in name(), which spells out the choices for the error
// message.
const std::pair<const char*, MeshKind> kMeshes[] = {{"box", MeshKind::Box},
                                                    {"cylinder", MeshKind::Cylinder},
                                                    {"sphere", MeshKind::Sphere},
                                                    {"plane", MeshKind::Plane},
                                                    {"wheel", MeshKind::Wheel},
                                                    {"model", MeshKind::Model}};
}  // namespace

void FieldCodec<MeshKind>::read(const Json& j, MeshKind& v, ReadContext& ctx) {
    if (j.is_string())
        for (const auto& [text, value] : kMeshes)
            if (j.get<std::string>() == text) {
                v = value;
                return;
            }
    // Both non-strings and unknown words end here, with v left as it was; matching is exact, so
    // "Box" fails.
    ctx.fail("expected " + name() + ", got " + describeJson(j));
}

Json FieldCodec<MeshKind>::write(const MeshKind& v) {
    for (const auto& [text, value] : kMeshes)
        if (value == v) return text;
    return "?";
}

void MeshShape::describe(Schema<MeshShape>& s) {
    s.field("shape", &MeshShape::shape);
    s.field("size", &MeshShape::size);
    s.field("radius", &MeshShape::radius);
    s.field("length", &MeshShape::length);
    s.field("model", &MeshShape::model).optional();
}

}  // namespace av
