#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

template <class T> class Schema;

// Freight jobs for the truck: the delivery job's cycle with a scene-set number of jobs, a
// truck body per job, a label for the kind of load and the sound system (SOMS) put away while
// loaded. Its job index and flag are its own; nothing else reads them, and it does no
// per-frame work.
class trabalhocaminhao : public Component {
public:
    static void describe(Schema<trabalhocaminhao>& s);

    std::vector<Ref<Transform>> localbuscarcarga;
    std::vector<Ref<Transform>> localentregarcarga;
    Ref<Transform> localdoscriptpegar;
    Ref<Transform> localdoscriptlevar;
    std::vector<Ref<GameObject>> carrocerias;
    std::vector<Ref<GameObject>> cargas;
    static inline int trabalhoatual = 0;
    Ref<Button> irtrabalhar;
    Ref<Button> pegarcarga;
    Ref<Button> finalizarentrega;
    Ref<Text> mostrarbuscarcarga;
    Ref<Text> mostrarlevarcarga;
    Ref<Text> mostrarvalor;
    Ref<Text> mostrartipodecargas;
    std::vector<std::string> ondevaibuscar;
    std::vector<std::string> ondevailevar;
    std::vector<std::string> tipodecargas;
    std::vector<int> valoresfretes;
    Ref<GameObject> cuboentrarempregos;
    Ref<GameObject> cubocompletarentrega;
    Ref<GameObject> cuboengatar;
    Ref<Transform> CARRO;
    static inline bool condicaocarretinhatrabalho = false;
    int quantidadetrabalho = 1;
    Ref<GameObject> SOMS;

    void start() override;

    void buscartrabalho();
    void trabalhar();
    void levardestino();
    void finalizarfrete();
};

}  // namespace av
