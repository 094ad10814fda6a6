#include "platform/audio/AudioRegistration.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerPlatformAudio(ComponentRegistry& registry) { registry.add<AudioSource>("AudioSource"); }

}  // namespace av
