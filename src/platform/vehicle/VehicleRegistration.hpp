#pragma once

namespace av {

class ComponentRegistry;

// Adds car controllers, driving cameras and controls, and the car in use.
void registerPlatformVehicle(ComponentRegistry& registry);

}  // namespace av
