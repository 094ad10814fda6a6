/*
 * Carries the values authored in a scene file into the Material this component owns. A hook after
 * each field calls apply, which pushes all the values again, those not yet read still at their
 * defaults.
 */
#include "platform/render/MaterialAsset.hpp"

#include "platform/scene/GameObject.hpp"

namespace av {

void MaterialAsset::describe(Schema<MaterialAsset>& s) {
    const auto apply = [](MaterialAsset& m, ReadContext&) { m.apply(); };
    s.field("shader", &MaterialAsset::shader);
    afterRead<MaterialAsset>(s, [](MaterialAsset& m, ReadContext& ctx) {
        // Checked ahead of apply, where setShader would throw for an unknown name without listing
        // the known ones.
        if (!Shader::find(m.shader)) {
            std::string known;
            for (const auto& n : Shader::names()) known += (known.empty() ? "" : ", ") + n;
            ctx.fail("unknown shader '" + m.shader + "' (there are: " + known + ")");
        }
        m.apply();
    });
    s.field("color", &MaterialAsset::color);
    afterRead<MaterialAsset>(s, apply);
    s.field("mainTexture", &MaterialAsset::mainTexture).optional();
    afterRead<MaterialAsset>(s, apply);
    s.field("floats", &MaterialAsset::floats);
    afterRead<MaterialAsset>(s, apply);
}

void MaterialAsset::onCreate() {
    material_.setHolder(&gameObject());
    material_.setName(gameObject().name());
}

void MaterialAsset::apply() {
    material_.setName(gameObject().name());
    material_.setShader(shader);
    material_.setColor(color);
    material_.setMainTexture(mainTexture);
    // Drops floats no longer authored, and those set at run time; refilling raises the revision
    // even when the values are the same.
    material_.clearFloats();
    for (const auto& [name, value] : floats.values) material_.setFloat(name, value);
}

}  // namespace av
