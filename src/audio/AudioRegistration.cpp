#include "audio/AudioRegistration.hpp"

#include "audio/SomGraveObj.hpp"
#include "platform/play/PlayCommands.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerAudioCommands(PlayCommands& commands);

void registerAudio(ComponentRegistry& registry) {
    registry.add<SomGraveObj>("SomGraveObj");
    registerAudioCommands(PlayCommands::installed());
}

}  // namespace av
