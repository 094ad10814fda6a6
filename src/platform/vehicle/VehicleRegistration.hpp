#pragma once

namespace av {

class ComponentRegistry;

// Adds car controllers, cameras and the car in use, and their play-script commands.
void registerPlatformVehicle(ComponentRegistry& registry);

}  // namespace av
