/*
 * Registers five state components, each under a string equal to its class name; the string is
 * separate from the type, so renaming a class does not rename its entry.
 */
#include "state/StateRegistration.hpp"

#include "platform/schema/ComponentRegistry.hpp"
#include "state/DataGame.hpp"
#include "state/Dinheiro.hpp"
#include "state/bonusdiario.hpp"
#include "state/codigodinheiro.hpp"
#include "state/dinheirocodigo.hpp"

namespace av {

void registerState(ComponentRegistry& registry) {
    registry.add<DataGame>("DataGame");
    registry.add<Dinheiro>("Dinheiro");
    registry.add<codigodinheiro>("codigodinheiro");
    registry.add<dinheirocodigo>("dinheirocodigo");
    registry.add<bonusdiario>("bonusdiario");
}

}  // namespace av
