#pragma once
#include <memory>

#include "platform/render/Material.hpp"
#include "platform/render/RenderFields.hpp"
#include "platform/scene/Component.hpp"

namespace av {

// Draws its object's mesh with a material. The material is shared with every other renderer
// that names it, until someone asks for this renderer's own material: then a copy is made,
// once, and only this renderer draws with it from then on.
class Renderer : public Component {
public:
    static void describe(Schema<Renderer>& s);

    Ref<Material> sharedMaterial;

    // The own copy, made on the first request; MissingReference when there is nothing to copy.
    Material& material();
    Ref<Material> materialRef() { return Ref<Material>(&material()); }
    bool hasOwnMaterial() const { return own_ != nullptr; }
    // What this renderer draws with: its own copy once made, otherwise the shared material.
    Material* drawnMaterial() const { return own_ ? own_.get() : sharedMaterial.tryGet(); }
    // Draws with another shared material; an own copy made earlier is dropped.
    void setSharedMaterial(Ref<Material> material);

private:
    std::unique_ptr<Material> own_;
};

}  // namespace av
