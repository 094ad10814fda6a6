#include "platform/play/PlayRegistration.hpp"

#include "platform/play/PlayCommands.hpp"
#include "platform/play/VehicleCommands.hpp"

namespace av {

void registerPlatformPlay(ComponentRegistry&) { registerVehicleCommands(PlayCommands::installed()); }

}  // namespace av
