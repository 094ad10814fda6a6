#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerAudioTypes(ComponentRegistry& registry) {
    (void)registry;
}

}  // namespace av
