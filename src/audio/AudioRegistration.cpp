/*
 * Registers the loudspeaker cone component under its class name and adds the play-script checks
 * for audio sources.
 */
#include "audio/AudioRegistration.hpp"

#include "audio/AudioCommands.hpp"
#include "audio/SomGraveObj.hpp"
#include "platform/play/PlayCommands.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerAudio(ComponentRegistry& registry, PlayCommands& commands) {
    registry.add<SomGraveObj>("SomGraveObj");
    registerAudioCommands(commands);
}

}  // namespace av
