/*
 * Keeps the player at the place selected by destino. The destinoN calls only store an index; the
 * move itself comes with the next update and is repeated on each one after it.
 */
#include "jobs/guinchar.hpp"

#include "jobs/JobSteps.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void guinchar::describe(Schema<guinchar>& s) {
    s.field("player", &guinchar::player);
    s.field("cubos", &guinchar::cubos).minCount(kLugares);
    s.field("valores", &guinchar::valores);
    s.field("botoesir", &guinchar::botoesir);
    s.field("destino", &guinchar::destino);
    s.call("destino0", &guinchar::destino0);
    s.call("destino1", &guinchar::destino1);
    s.call("destino2", &guinchar::destino2);
    s.call("destino3", &guinchar::destino3);
    s.call("destino4", &guinchar::destino4);
}

// at() throws on an index outside cubos instead of reading past its end.
void guinchar::update() { colocarNoLugar(player, cubos.at(static_cast<size_t>(destino))); }

}  // namespace av
