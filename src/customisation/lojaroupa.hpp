#pragma once
#include <vector>

#include "platform/render/RenderFields.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;

// The clothes shop: shirt and shorts textures chosen by index, and four optional pieces that
// the scene's own controls switch on the mannequin. The character wears what the mannequin
// shows; the six choices are stored when the shop is left.
class lojaroupa : public Component {
public:
    static void describe(Schema<lojaroupa>& s);

    Ref<GameObject> penteadomanequim;
    Ref<GameObject> barbamanequim;
    Ref<GameObject> bigodemanequim;
    Ref<GameObject> oculosmanequim;
    // The character's pieces; only the first of each list is worn.
    std::vector<Ref<GameObject>> Barbas;
    std::vector<Ref<GameObject>> bigodes;
    std::vector<Ref<GameObject>> penteado;
    std::vector<Ref<GameObject>> oculos;
    int barba1 = 0;
    int bigode1 = 0;
    int penteado1 = 0;
    int oculos1 = 0;
    int indexshort = 0;
    Ref<Material> materialshort;
    std::vector<Ref<Texture>> texturasshort;
    int quantidadetexturashort = 0;
    int indexcamisa = 0;
    Ref<Material> materialcamisa;
    std::vector<Ref<Texture>> texturascamisa;
    int quantidadedetexturacamisa = 0;

    void start() override;
    void update() override;

    void proximoshort();
    void anteriorshort();
    void proximocamisa();
    void anteriorcamisa();
    void sair();
};

}  // namespace av
