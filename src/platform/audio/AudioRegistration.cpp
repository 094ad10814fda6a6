#include "platform/audio/AudioRegistration.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerPlatformAudio(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource");
    // From the start, so the mixer's clock and the device run from the first frame.
    registry.addSystem([](Engine& engine) { return std::make_unique<AudioSystem>(engine); });
}

}  // namespace av
