#pragma once
#include <string>
#include <vector>

#include "customisation/WorkshopShop.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

template <class T> class Schema;

// The sound system shop of one car. Box models are browsed on the car, bought with money or
// taken by the advertisement offer; the model in use is stored under this car's own key
// `keyveiculo`, and the game's sound-system finish under "texturesom" with it.
class oficinasom : public WorkshopShop {
public:
    static void describe(Schema<oficinasom>& s);

    std::vector<Ref<GameObject>> caixas;
    std::vector<float> valoressom;
    Ref<Text> mostrarvalorsom;
    Ref<Text> modelosom;
    int somatual = 0;
    int somusando = 0;
    Ref<GameObject> panelsom;
    // The workshop panel, the money notice and the six buttons are WorkshopShop's.
    std::string keyveiculo;
    int quantidadesom = 0;
    int caixassom = 0;

    void start() override;
    void update() override;

    void Proximo();
    void Anterior();
    void coomprar();
    void anuncio();
    void saiir();
    void entraar();

private:
    void guardar();
};

}  // namespace av
