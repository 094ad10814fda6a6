#pragma once
#include <cstdint>

#include "platform/render/RenderFields.hpp"
#include "platform/scene/Component.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

class Renderer;
template <class T> class Schema;

// The material of this object is the master: every frame the slider shows its metallic
// value, and moving the slider writes into it. It works on the renderer's own copy, so other
// objects that share the authored material keep theirs.
class BrilhoMaterial : public Component {
public:
    static void describe(Schema<BrilhoMaterial>& s);

    Ref<Material> material;
    float valuemetalico = 0.0f;
    Ref<Slider> slidermetalico;

    void update() override;
    // The slider's value-changed handler; reads the slider, not its argument.
    void SetValuemetalico(float valor);

private:
    // The object's first Renderer, found again only after the world's switches moved (a
    // component added counts as one): the search cast every component every frame.
    Renderer* ownRenderer();
    Renderer* renderer_ = nullptr;
    uint64_t rendererSwitches_ = ~uint64_t(0);  // none yet
};

}  // namespace av
