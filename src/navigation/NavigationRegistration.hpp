#pragma once

namespace av {

class ComponentRegistry;

// Adds the GPS, its route and map aids, the autopilot.
void registerNavigation(ComponentRegistry& registry);

}  // namespace av
