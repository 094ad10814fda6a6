/*
 * Tracks whether the companion is on board through condicao, and shows or hides her figures and
 * the two markers to match. pegar and deixar are mirror images that flip everything together,
 * while entrarcarro and saircarro touch only the seated figure.
 */
#include "jobs/namorada.hpp"

#include "garage/SelectionCar.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void namorada::describe(Schema<namorada>& s) {
    s.field("personagemempe", &namorada::personagemempe);
    s.field("personagenscarro", &namorada::personagenscarro).minCount(1);
    s.field("cuboentregar", &namorada::cuboentregar);
    s.field("cubopegar", &namorada::cubopegar);
    s.field("condicao", &namorada::condicao);
    s.call("pegar", &namorada::pegar);
    s.call("deixar", &namorada::deixar);
    s.call("entrarcarro", &namorada::entrarcarro);
    s.call("saircarro", &namorada::saircarro);
}

GameObject& namorada::sentada() const {
    // -1 (no car started yet) falls outside the list like any other bad index.
    return personagenscarro.at(static_cast<size_t>(SelectionCar::carroatual)).get();
}

void namorada::pegar() {
    personagemempe->setActive(false);
    sentada().setActive(true);
    cuboentregar->setActive(true);
    cubopegar->setActive(false);
    condicao = true;
}

void namorada::deixar() {
    personagemempe->setActive(true);
    sentada().setActive(false);
    cuboentregar->setActive(false);
    cubopegar->setActive(true);
    condicao = false;
}

// Without the test, getting into a car would show her seated before she was picked up.
void namorada::entrarcarro() {
    if (condicao) sentada().setActive(true);
}

// condicao stays true, so she is still on board and the next entrarcarro shows her again.
void namorada::saircarro() {
    if (condicao) sentada().setActive(false);
}

}  // namespace av
