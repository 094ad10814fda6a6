#pragma once
#include <string>

#include "platform/render/Material.hpp"
#include "platform/render/RenderFields.hpp"
#include "platform/scene/Component.hpp"

namespace av {

// A material authored in a scene file, held by an asset object:
//   {"type": "Material", "shader": "Standard", "color": "#c01818",
//    "floats": {"_Metallic": 0.2}, "mainTexture": "@listras#Texture"}
// Other fields name it "@id#Material". The values are applied as they are read, so the
// material is complete before any component wakes.
class MaterialAsset : public Component {
public:
    static void describe(Schema<MaterialAsset>& s);

    std::string shader = "Standard";
    Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    Ref<Texture> mainTexture;
    MaterialFloats floats;

    void onCreate() override;
    Material& material() { return material_; }
    // Puts the authored values into the material.
    void apply();

private:
    Material material_;
};

}  // namespace av
