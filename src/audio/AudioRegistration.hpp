#pragma once

namespace av {

class ComponentRegistry;
class PlayCommands;

// Adds the car's sound system.
void registerAudio(ComponentRegistry& registry, PlayCommands& commands);

}  // namespace av
