#pragma once

namespace av {

class ComponentRegistry;
class PlayCommands;

// Adds the driving screen's controls and settings.
void registerControls(ComponentRegistry& registry, PlayCommands& commands);

}  // namespace av
