#pragma once
#include <vector>

#include "platform/render/RenderFields.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

template <class T> class Schema;

// Chooses the sound system's finish among its textures. The index is the record's
// `indexsomtextura`; it becomes lasting only when the sound shop stores it with a purchase.
class mudartexturas : public Component {
public:
    static void describe(Schema<mudartexturas>& s);

    Ref<Material> materialmudar;
    std::vector<Ref<Texture>> texturas;
    Ref<Button> proximo;
    Ref<Button> anterior;
    Ref<GameObject> paneltextura;
    Ref<GameObject> somdatextura;
    // The highest index the buttons reach, so `texturas` needs one more entry.
    int quantidadetexturas = 0;
    Ref<Text> mostrartexturaatual;

    void start() override;
    void update() override;

    void Proximo();
    void Anterior();
};

}  // namespace av
