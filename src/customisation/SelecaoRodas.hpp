#pragma once
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

template <class T> class Schema;

// The free wheel picker: next and previous step the record's wheel model through fourteen
// models, and the car wears the four wheels of the model chosen. Its price is only shown;
// nothing is bought and nothing is stored.
class SelecaoRodas : public Component {
public:
    static void describe(Schema<SelecaoRodas>& s);

    static constexpr int kUltimoModelo = 13;

    // Model k owns entries 4k to 4k + 3.
    std::vector<Ref<GameObject>> Rodas;
    std::vector<float> valoresrodas;
    Ref<Text> mostrarvalorrodas;
    Ref<Text> modelorodas;
    int rodaatual = 0;
    Ref<GameObject> BotaoProximo;
    Ref<GameObject> BotaoAnterior;

    void start() override;
    void update() override;

    void Proximo();
    void Anterior();
};

}  // namespace av
