/*
 * Adds the vehicle commands to the play-script command table it is given.
 */
#include "platform/play/PlayRegistration.hpp"

#include "platform/play/VehicleCommands.hpp"

namespace av {

void registerPlatformPlay(ComponentRegistry&, PlayCommands& commands) { registerVehicleCommands(commands); }

}  // namespace av
