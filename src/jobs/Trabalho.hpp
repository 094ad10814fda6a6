#pragma once
#include "jobs/JobCycle.hpp"

namespace av {

// The trailer delivery job of the driving scene: draw one of five jobs, accept it, load at the
// pick-up spot, finish at the delivery spot and get paid. Each step comes from a button; the
// component only moves, shows and hides scene objects and writes its labels. It makes no
// arrival test of its own: the scene decides when each button can be reached.
class Trabalho : public JobCycle {
public:
    static void describe(Schema<Trabalho>& s);

    Ref<GameObject> carretinha;
    // The job in hand, 0 to 4; written only by buscartrabalho. The GPS job trigger picks its
    // destination by it, so its list follows the same job order.
    static inline int trabalhoatual = 0;
    // A job has been accepted and not yet finished; the trailer workshop hides its hitch by it.
    static inline bool condicaocarretinhatrabalho = false;

    static constexpr int kTrabalhos = 5;

    void start() override;
    void update() override;

    void buscartrabalho();
    void trabalhar() override;
    void levardestino() override;
    void finalizarfrete() override;
};

}  // namespace av
