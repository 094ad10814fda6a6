#pragma once

namespace av {

class ComponentRegistry;
class PlayCommands;

// Adds every component a scene of the game may name, and every play-script command a script
// may use: the engine's folders first, then the game's.
void registerGame(ComponentRegistry& registry, PlayCommands& commands);

}  // namespace av
