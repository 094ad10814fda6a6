#pragma once
#include <vector>

#include "customisation/WorkshopShop.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

template <class T> class Schema;

// The workshop's wheel shop. The car shows the model browsed at once; buying it with money
// or taking it by the advertisement offer makes it the model in use and stores it under
// "WheelTransform". Leaving without either puts the model in use back on the car.
class selecionarrodas : public WorkshopShop {
public:
    static void describe(Schema<selecionarrodas>& s);

    static constexpr int kUltimoModelo = 12;

    // One array per wheel position; element i belongs to model i.
    std::vector<Ref<GameObject>> direitafrente;
    std::vector<Ref<GameObject>> esquerdafrente;
    std::vector<Ref<GameObject>> direitatras;
    std::vector<Ref<GameObject>> esquerdatras;
    std::vector<float> valoresrodas;
    Ref<Text> mostrarvalorrodas;
    Ref<Text> modelorodas;
    int rodaatual = 0;
    int rodausando = 0;
    Ref<GameObject> panelrodas;
    // The workshop panel, the money notice and the six buttons are WorkshopShop's.

    void start() override;
    void update() override;

    void Proximo();
    void Anterior();
    void coomprar();
    void anuncio();
    void saiir();
    void entraar();

private:
    // The four wheels of one model, one from each position.
    void mostrarModelo(int modelo, bool visivel);
};

}  // namespace av
