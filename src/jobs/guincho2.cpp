/*
 * Moves the player once per call to the place with the number in the call's name, through the
 * shared helper ir.
 */
#include "jobs/guincho2.hpp"

#include "jobs/JobSteps.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void guincho2::describe(Schema<guincho2>& s) {
    s.field("player", &guincho2::player);
    s.field("cubos", &guincho2::cubos).minCount(kLugares);
    s.field("valores", &guincho2::valores);
    s.field("destino", &guincho2::destino);
    s.call("destino0", &guincho2::destino0);
    s.call("destino1", &guincho2::destino1);
    s.call("destino2", &guincho2::destino2);
    s.call("destino3", &guincho2::destino3);
    s.call("destino4", &guincho2::destino4);
}

// Callers pass 0 to 4, which the minimum of five cubos set in describe covers.
void guincho2::ir(int lugar) {
    destino = lugar;
    colocarNoLugar(player, cubos.at(static_cast<size_t>(lugar)));
}

}  // namespace av
