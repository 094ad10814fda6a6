#pragma once

namespace av {

class ComponentRegistry;

// Adds the saved game state and money.
void registerState(ComponentRegistry& registry);

}  // namespace av
