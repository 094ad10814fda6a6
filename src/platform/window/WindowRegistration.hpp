#pragma once

namespace av {

class ComponentRegistry;
class PlayCommands;

// Adds the windowed run's play-script commands.
void registerPlatformWindow(ComponentRegistry& registry, PlayCommands& commands);

}  // namespace av
