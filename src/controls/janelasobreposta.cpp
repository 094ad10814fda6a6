/*
 * Compares the window's active flag with the one last seen and, only when it changes, hides the
 * listed objects or brings them back.
 */
#include "controls/janelasobreposta.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

void janelasobreposta::describe(Schema<janelasobreposta>& s) {
    s.field("janela", &janelasobreposta::janela);
    s.field("ocultar", &janelasobreposta::ocultar).optional();
}

void janelasobreposta::update() {
    // Runs before the flag is read, so closing by Escape restores the hidden objects in the same
    // update.
    if (janela->activeSelf() && engine().input().keyDown("escape")) janela->setActive(false);
    const bool aberta = janela->activeSelf();
    if (aberta == aberta_) return;
    aberta_ = aberta;
    if (!aberta) return mostrarOcultos();
    for (const Ref<GameObject>& o : ocultar) {
        GameObject* alvo = o.tryGet();
        // Skipping the window keeps it from hiding itself. An object listed twice is already
        // inactive the second time, so it is recorded once.
        if (!alvo || !alvo->activeSelf() || alvo == &*janela) continue;
        alvo->setActive(false);
        ocultos_.push_back(o);
    }
}

void janelasobreposta::mostrarOcultos() {
    for (const Ref<GameObject>& o : ocultos_)
        if (GameObject* alvo = o.tryGet()) alvo->setActive(true);
    ocultos_.clear();
}

}  // namespace av
