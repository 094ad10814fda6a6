#pragma once
#include "platform/render/RenderFields.hpp"
#include "platform/scene/Component.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

template <class T> class Schema;

// The slider is the master: every frame the shared material takes its value as metallic.
class Metalicomaterial : public Component {
public:
    static void describe(Schema<Metalicomaterial>& s);

    Ref<Material> Materialdometalico;
    Ref<Slider> slidermetalico;

    void update() override;
};

}  // namespace av
