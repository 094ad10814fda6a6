#pragma once
#include "jobs/JobCycle.hpp"

namespace av {

// Freight jobs for the truck: the delivery job's cycle with a scene-set number of jobs, a
// truck body per job, a label for the kind of load and the sound system (SOMS) put away while
// loaded. Its job index and flag are its own; nothing else reads them, and it does no
// per-frame work.
class trabalhocaminhao : public JobCycle {
public:
    static void describe(Schema<trabalhocaminhao>& s);

    std::vector<Ref<GameObject>> carrocerias;
    static inline int trabalhoatual = 0;
    Ref<Text> mostrartipodecargas;
    std::vector<std::string> tipodecargas;
    static inline bool condicaocarretinhatrabalho = false;
    int quantidadetrabalho = 1;
    Ref<GameObject> SOMS;

    void start() override;

    void buscartrabalho();
    void trabalhar() override;
    void levardestino() override;
    void finalizarfrete() override;
    // Gives up the freight under way, unpaid ("Cancelar frete").
    void cancelarfrete();
};

}  // namespace av
