#pragma once

namespace av {

class ComponentRegistry;
class PlayCommands;

// Adds the GPS, its route and map aids, the autopilot.
void registerNavigation(ComponentRegistry& registry, PlayCommands& commands);

}  // namespace av
