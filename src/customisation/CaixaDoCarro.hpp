#pragma once
#include <string>
#include <vector>

#include "platform/render/RenderFields.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;

// The sound box of the car it sits in where no sound shop runs (the test drive): the model
// stored for the car in use under its catalogue key, the key its sound shop in town stores it
// under (0 while none was bought), shown alone in the game's finish `indexsomtextura`, every frame
// as the shop and the finish selector do.
class CaixaDoCarro : public Component {
public:
    static void describe(Schema<CaixaDoCarro>& s);

    std::vector<Ref<GameObject>> caixas;
    Ref<Material> acabamento;
    std::vector<Ref<Texture>> texturas;

    void update() override;
};

}  // namespace av
