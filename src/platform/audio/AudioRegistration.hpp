#pragma once

namespace av {

class ComponentRegistry;

// Adds audio sources.
void registerPlatformAudio(ComponentRegistry& registry);

}  // namespace av
