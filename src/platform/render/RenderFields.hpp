#pragma once
// How scene files name the render enums and a material's floats (references to materials
// and textures are read as their own headers say):
//   "pattern": "stripes", "axis": "x"
//   "floats": {"_Metallic": 0.4}
#include <functional>
#include <map>
#include <string>

#include "platform/render/Material.hpp"
#include "platform/render/Texture.hpp"
#include "platform/schema/Schema.hpp"

namespace av {

// Named float properties of a material as a scene file gives them.
struct MaterialFloats {
    std::map<std::string, float, std::less<>> values;
};

template <>
struct FieldCodec<TexturePattern> {
    static std::string name() {
        return "\"solid\", \"stripes\", \"checks\", \"gradient\", \"noise\", \"tiles\", \"windows\" or \"shopfront\"";
    }
    static void read(const Json& j, TexturePattern& v, ReadContext& ctx);
    static Json write(const TexturePattern& v);
};

template <>
struct FieldCodec<TextureAxis> {
    static std::string name() { return "\"x\" or \"y\""; }
    static void read(const Json& j, TextureAxis& v, ReadContext& ctx);
    static Json write(const TextureAxis& v) { return v == TextureAxis::X ? "x" : "y"; }
};

template <>
struct FieldCodec<MaterialFloats> {
    static std::string name() { return "{\"_Property\": number, ...}"; }
    static void read(const Json& j, MaterialFloats& v, ReadContext& ctx);
    static Json write(const MaterialFloats& v);
};

// Runs `then` after the field just declared has been read, with the read's context so that
// checks across values still fail at the right line.
template <class T>
void afterRead(Schema<T>& s, std::function<void(T&, ReadContext&)> then) {
    FieldInfo& f = s.info().fields.back();
    auto inner = f.read;
    f.read = [inner, then](Component& c, const Json& j, ReadContext& ctx) {
        inner(c, j, ctx);
        then(static_cast<T&>(c), ctx);
    };
}

}  // namespace av
