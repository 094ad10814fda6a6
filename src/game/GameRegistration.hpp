#pragma once

namespace av {

class ComponentRegistry;

// Adds every component and play-script command a scene or a script of the game may name: the
// engine's folders first, then the game's.
void registerGame(ComponentRegistry& registry);

}  // namespace av
