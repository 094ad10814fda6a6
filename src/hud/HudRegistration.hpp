#pragma once

namespace av {

class ComponentRegistry;

// Adds the driving screen's readouts.
void registerHud(ComponentRegistry& registry);

}  // namespace av
