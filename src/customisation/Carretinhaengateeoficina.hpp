#pragma once
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;

// The trailer workshop: hitch the leisure trailer to the car in use, choose its cargo, and
// switch between the driving view and the workshop's own camera and controls. Per-car arrays
// are indexed by SelectionCar::carroatual at the moment of each step.
class Carretinhaengateeoficina : public Component {
public:
    static void describe(Schema<Carretinhaengateeoficina>& s);

    std::vector<Ref<GameObject>> Cargas;
    Ref<GameObject> Cameraoficina;
    Ref<GameObject> carretinhaloja;
    Ref<GameObject> canvascustomizar;
    Ref<GameObject> cuboreceberengate;
    // A leisure trailer is hitched; the delivery job hides its entry marker by it.
    static inline bool condicaocarretinhapasseio = false;
    int indexcargas = 0;
    int quantidadecargas = 0;
    std::vector<Ref<GameObject>> carretinhas;
    std::vector<Ref<GameObject>> cargas0;
    std::vector<Ref<GameObject>> cargas1;
    std::vector<Ref<GameObject>> cargas2;
    std::vector<Ref<GameObject>> cargas3;
    std::vector<Ref<GameObject>> CamerasVeiculo;
    std::vector<Ref<GameObject>> CanvasVeiculo;

    void update() override;

    void Proximo();
    void Anterior();
    void Engatar();
    void desengatar();
    void Customizar();
    void sairCustomizar();

private:
    void mostrarCargaNoCarro();
};

}  // namespace av
