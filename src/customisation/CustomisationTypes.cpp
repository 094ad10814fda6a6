/*
 * Provides a registration hook that accepts the component registry and adds nothing to it.
 */
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerCustomisationTypes(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace av
