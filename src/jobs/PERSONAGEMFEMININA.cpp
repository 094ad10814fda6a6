/*
 * Looks up the target and the agent once in start, then gives the agent the target's current
 * position on each update, so the route keeps up with a target that moves.
 */
#include "jobs/PERSONAGEMFEMININA.hpp"

#include "platform/navmesh/NavMeshAgent.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/scene/World.hpp"

namespace av {

void PERSONAGEMFEMININA::describe(Schema<PERSONAGEMFEMININA>& s) {
    s.field("player", &PERSONAGEMFEMININA::player).optional();
    s.field("navMesh", &PERSONAGEMFEMININA::navMesh).optional();
}

void PERSONAGEMFEMININA::start() {
    GameObject* siga = gameObject().world().findWithTag("Siga");
    player = siga ? siga->ref() : Ref<GameObject>();
    navMesh = getComponent<NavMeshAgent>();
}

void PERSONAGEMFEMININA::update() { navMesh->setDestination(player->transform().position()); }

}  // namespace av
