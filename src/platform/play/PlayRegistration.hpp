#pragma once

namespace av {

class ComponentRegistry;
class PlayCommands;

// Adds the play-script commands of the engine's folders below this one (driving, for now);
// the built-in ones come with every PlayCommands table.
void registerPlatformPlay(ComponentRegistry& registry, PlayCommands& commands);

}  // namespace av
