/*
 * Keeps a slider and a material's "_Metallic" value in step. The material is the source: update
 * copies its value to the slider every frame, so a slider move lasts only if SetValuemetalico
 * writes it to the material before the next update.
 */
#include "customisation/BrilhoMaterial.hpp"

#include "platform/render/Renderer.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/scene/World.hpp"

namespace av {

void BrilhoMaterial::describe(Schema<BrilhoMaterial>& s) {
    // Taken from the renderer every frame, so the scene leaves it empty.
    s.field("material", &BrilhoMaterial::material).optional();
    s.field("valuemetalico", &BrilhoMaterial::valuemetalico);
    s.field("slidermetalico", &BrilhoMaterial::slidermetalico);
    s.call("SetValuemetalico", &BrilhoMaterial::SetValuemetalico);
}

// Looks the renderer up again only when the world's switches count differs from the one
// remembered; a null result is kept in the same way.
Renderer* BrilhoMaterial::ownRenderer() {
    const uint64_t switches = gameObject().world().switches();
    if (switches != rendererSwitches_) {
        renderer_ = getComponent<Renderer>();
        rendererSwitches_ = switches;
    }
    return renderer_;
}

void BrilhoMaterial::update() {
    Renderer* renderer = ownRenderer();
    if (!renderer) throw MissingReference("object '" + gameObject().name() + "' has no Renderer");
    material = renderer->materialRef();
    material->setShader(Shader::standard());
    valuemetalico = material->getFloat("_Metallic");
    slidermetalico->setValue(valuemetalico);
}

// Ignores its argument and reads the slider. It uses the material that update fills in, so an
// update has to come first.
void BrilhoMaterial::SetValuemetalico(float) {
    valuemetalico = slidermetalico->value();
    material->setShader(Shader::standard());
    material->setFloat("_Metallic", valuemetalico);
}

}  // namespace av
