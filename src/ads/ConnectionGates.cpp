/*
 * Copies the network's reachability into a pair of opposite flags and onto one target:
 * CheckConnection sets a button's interactable, checarConeccao switches a whole object on or off.
 * Both keep their own object across scene loads, so the target can vanish before the gate does,
 * and each update looks it up again through tryGet.
 */
#include "ads/ConnectionGates.hpp"

#include "platform/app/Engine.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void CheckConnection::describe(Schema<CheckConnection>& s) {
    s.field("Conected", &CheckConnection::Conected);
    s.field("NotConected", &CheckConnection::NotConected);
    s.field("Botoes", &CheckConnection::Botoes);
}

void CheckConnection::awake() { gameObject().keepAcrossLoads(); }

void CheckConnection::update() {
    // The gate outlives its scene; a button that went with the old scene is simply not gated,
    // rather than a failure every frame.
    Button* botao = Botoes.tryGet();
    // Both flags keep their last values while there is no button to gate.
    if (!botao || botao->gameObject().beingDestroyed()) return;
    const bool online = Reachability::of(engine()).reachable();
    Conected = online;
    botao->interactable = online;
    NotConected = !online;
}

void checarConeccao::describe(Schema<checarConeccao>& s) {
    s.field("Conected", &checarConeccao::Conected);
    s.field("NotConected", &checarConeccao::NotConected);
    s.field("desativar", &checarConeccao::desativar);
}

void checarConeccao::awake() { gameObject().keepAcrossLoads(); }

void checarConeccao::update() {
    GameObject* alvo = desativar.tryGet();
    if (!alvo || alvo->beingDestroyed()) return;
    const bool online = Reachability::of(engine()).reachable();
    Conected = online;
    alvo->setActive(online);
    NotConected = !online;
}

}  // namespace av
