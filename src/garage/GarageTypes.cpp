/*
 * Registers the two menu components alone, without the car components registerGarage adds.
 */
#include "garage/Menu.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerGarageTypes(ComponentRegistry& registry) {
    registry.add<Menu>("Menu");
    registry.add<webbuton>("webbuton");
}

}  // namespace av
