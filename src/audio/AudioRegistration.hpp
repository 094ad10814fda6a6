#pragma once

namespace av {

class ComponentRegistry;

// Adds the car's sound system.
void registerAudio(ComponentRegistry& registry);

}  // namespace av
