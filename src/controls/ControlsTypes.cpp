/*
 * Adds no types; the cast keeps the unused parameter from raising a warning.
 */
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerControlsTypes(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace av
