#include "audio/AudioRegistration.hpp"

#include "audio/SomGraveObj.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerAudioCommands();

void registerAudio(ComponentRegistry& registry) {
    registry.add<SomGraveObj>("SomGraveObj");
    registerAudioCommands();
}

}  // namespace av
