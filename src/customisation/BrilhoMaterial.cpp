#include "customisation/BrilhoMaterial.hpp"

#include "platform/render/Renderer.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void BrilhoMaterial::describe(Schema<BrilhoMaterial>& s) {
    // Taken from the renderer every frame, so the scene leaves it empty.
    s.field("material", &BrilhoMaterial::material).optional();
    s.field("valuemetalico", &BrilhoMaterial::valuemetalico);
    s.field("slidermetalico", &BrilhoMaterial::slidermetalico);
    s.call("SetValuemetalico", &BrilhoMaterial::SetValuemetalico);
}

void BrilhoMaterial::update() {
    Renderer* renderer = getComponent<Renderer>();
    if (!renderer) throw MissingReference("object '" + gameObject().name() + "' has no Renderer");
    material = renderer->materialRef();
    material->setShader("Standard");
    valuemetalico = material->getFloat("_Metallic");
    slidermetalico->setValue(valuemetalico);
}

void BrilhoMaterial::SetValuemetalico(float) {
    valuemetalico = slidermetalico->value();
    material->setShader("Standard");
    material->setFloat("_Metallic", valuemetalico);
}

}  // namespace av
