#pragma once
#include <vector>

#include "ads/AdmobAds.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

template <class T> class Schema;

// The garage: step through the cars, unlock the one shown with a rewarded video, and pick the
// car to drive. Arrays are indexed by position; position p shows car p + 1.
class SelectionCar : public Component {
public:
    static void describe(Schema<SelectionCar>& s);

    // The position of the car last started with; -1 until the first start.
    static inline int carroatual = -1;

    Ref<GameObject> BotaoProximo;
    Ref<GameObject> BotaoAnterior;
    std::vector<Ref<GameObject>> Veiculos;
    std::vector<Ref<GameObject>> BotoesComprar;
    std::vector<Ref<GameObject>> painelbotoes;
    std::vector<Ref<GameObject>> BotaoComeçar;
    float QuantidadeVeiculos = 0.0f;
    Ref<Text> ValorVeiculos;
    Ref<AdmobAds> anuncio;

    void start() override;
    void update() override;

    void Proximo();
    void Anterior();
    void comprarveiculos();
    void iniciarjogo();
    void receberveiculo();

    bool esperandoAnuncio() const { return clickanuncio; }

private:
    bool clickanuncio = false;
};

}  // namespace av
