#pragma once

namespace av {

class PlayCommands;

// drive, teleport, fuel and expect fuel (see VehicleCommands.cpp).
void registerVehicleCommands(PlayCommands& commands);

}  // namespace av
