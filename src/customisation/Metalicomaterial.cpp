/*
 * Each frame this selects the Standard shader on the referenced material and then writes the
 * slider's value into its metallic property, overwriting any other value.
 */
#include "customisation/Metalicomaterial.hpp"

#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void Metalicomaterial::describe(Schema<Metalicomaterial>& s) {
    s.field("Materialdometalico", &Metalicomaterial::Materialdometalico);
    s.field("slidermetalico", &Metalicomaterial::slidermetalico);
}

void Metalicomaterial::update() {
    Materialdometalico->setShader("Standard");
    Materialdometalico->setFloat("_Metallic", slidermetalico->value());
}

}  // namespace av
