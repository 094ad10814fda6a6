#pragma once

namespace av {

class ComponentRegistry;

// Adds the garage, its menu and the cars it shows.
void registerGarage(ComponentRegistry& registry);

}  // namespace av
