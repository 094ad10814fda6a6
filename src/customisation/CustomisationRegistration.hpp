#pragma once

namespace av {

class ComponentRegistry;
class PlayCommands;

// Adds the workshops and shops that change a car or the driver.
void registerCustomisation(ComponentRegistry& registry, PlayCommands& commands);

}  // namespace av
