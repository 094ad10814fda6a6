/*
 * Adds the loudspeaker cone component to the registry, then calls registerAudioCommands.
 */
#include "audio/SomGraveObj.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerAudioCommands();

void registerAudioTypes(ComponentRegistry& registry) {
    registry.add<SomGraveObj>("SomGraveObj");
    registerAudioCommands();
}

}  // namespace av
