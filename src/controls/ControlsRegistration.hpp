#pragma once

namespace av {

class ComponentRegistry;

// Adds the driving screen's controls and settings.
void registerControls(ComponentRegistry& registry);

}  // namespace av
