#pragma once

namespace av {

class ComponentRegistry;

// Adds audio sources and the audio system every engine starts with.
void registerPlatformAudio(ComponentRegistry& registry);

}  // namespace av
