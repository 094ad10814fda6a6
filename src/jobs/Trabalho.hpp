#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

template <class T> class Schema;

// The trailer delivery job of the driving scene: draw one of five jobs, accept it, load at the
// pick-up spot, finish at the delivery spot and get paid. Each step comes from a button; the
// component only moves, shows and hides scene objects and writes its labels. It makes no
// arrival test of its own: the scene decides when each button can be reached.
class Trabalho : public Component {
public:
    static void describe(Schema<Trabalho>& s);

    std::vector<Ref<Transform>> localbuscarcarga;
    std::vector<Ref<Transform>> localentregarcarga;
    Ref<Transform> localdoscriptpegar;
    Ref<Transform> localdoscriptlevar;
    Ref<GameObject> carretinha;
    std::vector<Ref<GameObject>> cargas;
    // The job in hand, 0 to 4; written only by buscartrabalho. The GPS job trigger picks its
    // destination by it, so its list follows the same job order.
    static inline int trabalhoatual = 0;
    Ref<Button> irtrabalhar;
    Ref<Button> pegarcarga;
    Ref<Button> finalizarentrega;
    Ref<Text> mostrarbuscarcarga;
    Ref<Text> mostrarlevarcarga;
    Ref<Text> mostrarvalor;
    std::vector<std::string> ondevaibuscar;
    std::vector<std::string> ondevailevar;
    std::vector<int> valoresfretes;
    Ref<GameObject> cuboentrarempregos;
    Ref<GameObject> cubocompletarentrega;
    Ref<GameObject> cuboengatar;
    Ref<Transform> CARRO;
    // A job has been accepted and not yet finished; the trailer workshop hides its hitch by it.
    static inline bool condicaocarretinhatrabalho = false;

    static constexpr int kTrabalhos = 5;

    void start() override;
    void update() override;

    void buscartrabalho();
    void trabalhar();
    void levardestino();
    void finalizarfrete();
};

}  // namespace av
