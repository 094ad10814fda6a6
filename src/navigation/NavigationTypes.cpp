/*
 * Accepts a component registry and adds nothing to it.
 */
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerNavigationTypes(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace av
