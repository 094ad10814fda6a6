/*
 * Makes a renderer's own material lazily, by copying the shared one when material() is first
 * called.
 */
#include "platform/render/Renderer.hpp"

#include "platform/scene/GameObject.hpp"

namespace av {

void Renderer::describe(Schema<Renderer>& s) { s.field("sharedMaterial", &Renderer::sharedMaterial); }

Material& Renderer::material() {
    if (!own_) {
        const Material& shared = sharedMaterial.get();
        own_ = shared.copy(shared.name() + " (Instance)");
        own_->setHolder(&gameObject());
    }
    return *own_;
}

void Renderer::setSharedMaterial(Ref<Material> material) {
    sharedMaterial = std::move(material);
    // Destroys the copy, so a Material& obtained from material() earlier must not be used
    // afterwards.
    own_.reset();
}

}  // namespace av
