/*
 * Turns scene-file JSON into render values and back. Enums go through tables of text and value,
 * material and texture references through a component lookup, and a material's floats through a
 * map filled key by key. Wrong input is reported to the read context, with the text of name()
 * saying what was expected.
 */
#include "platform/render/RenderFields.hpp"

#include "platform/render/MaterialAsset.hpp"
#include "platform/render/TextureAsset.hpp"

namespace av {

namespace {

// Writes `v` only on an exact, case-sensitive match. A value that is not a string and a string not
// in the table end in the same failure message.
template <class E, size_t N>
void readName(const Json& j, E& v, ReadContext& ctx, const std::pair<const char*, E> (&names)[N], const std::string& wanted) {
    if (j.is_string())
        for (const auto& [text, value] : names)
            if (j.get<std::string>() == text) {
                v = value;
                return;
            }
    ctx.fail("expected " + wanted + ", got " + describeJson(j));
}

template <class E, size_t N>
const char* nameOf(E v, const std::pair<const char*, E> (&names)[N]) {
    for (const auto& [text, value] : names)
        if (value == v) return text;
    // Reached only by a value that has no row in the table.
    return "?";
}

// Serves both reading and writing, so a new pattern needs a row here. The codec's name() spells
// out the same words for error messages and has to be kept in step by hand.
const std::pair<const char*, TexturePattern> kPatterns[] = {{"solid", TexturePattern::Solid},
                                                            {"stripes", TexturePattern::Stripes},
                                                            {"checks", TexturePattern::Checks},
                                                            {"gradient", TexturePattern::Gradient},
                                                            {"noise", TexturePattern::Noise},
                                                            {"tiles", TexturePattern::Tiles},
                                                            {"windows", TexturePattern::Windows},
                                                            {"shopfront", TexturePattern::ShopFront}};
const std::pair<const char*, TextureAxis> kAxes[] = {{"x", TextureAxis::X}, {"y", TextureAxis::Y}};

}  // namespace

void FieldCodec<Ref<Material>>::read(const Json& j, Ref<Material>& v, ReadContext& ctx) {
    Component* c = readComponentReference(
        j, ctx, [](Component* c) { return dynamic_cast<MaterialAsset*>(c) != nullptr; }, "Material");
    // The check passed to the lookup admits only a MaterialAsset, which is what makes the
    // static_cast valid. The reference is to the asset's own material, so fields naming the same
    // asset share it; no component gives an empty reference.
    v = c ? Ref<Material>(&static_cast<MaterialAsset*>(c)->material()) : Ref<Material>();
}

void FieldCodec<Ref<Texture>>::read(const Json& j, Ref<Texture>& v, ReadContext& ctx) {
    Component* c = readComponentReference(
        j, ctx, [](Component* c) { return dynamic_cast<TextureAsset*>(c) != nullptr; }, "Texture");
    v = c ? Ref<Texture>(&static_cast<TextureAsset*>(c)->texture()) : Ref<Texture>();
}

void FieldCodec<TexturePattern>::read(const Json& j, TexturePattern& v, ReadContext& ctx) {
    readName(j, v, ctx, kPatterns, name());
}
Json FieldCodec<TexturePattern>::write(const TexturePattern& v) { return nameOf(v, kPatterns); }

void FieldCodec<TextureAxis>::read(const Json& j, TextureAxis& v, ReadContext& ctx) { readName(j, v, ctx, kAxes, name()); }

void FieldCodec<MaterialFloats>::read(const Json& j, MaterialFloats& v, ReadContext& ctx) {
    if (!j.is_object()) ctx.fail("expected " + name() + ", got " + describeJson(j));
    // Filled apart and moved into `v` at the end, so the floats read replace an earlier set
    // instead of merging with it.
    MaterialFloats out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Names the property in the context while its number is read; each enter needs its leave,
        // or later messages would carry the wrong key.
        ctx.enter(it.key());
        float value = 0.0f;
        FieldCodec<float>::read(it.value(), value, ctx);
        out.values[it.key()] = value;
        ctx.leave();
    }
    v = std::move(out);
}

Json FieldCodec<MaterialFloats>::write(const MaterialFloats& v) {
    // Starts as an object so that an empty set is written as {} and not as null.
    Json out = Json::object();
    for (const auto& [k, value] : v.values) out[k] = value;
    return out;
}

}  // namespace av
