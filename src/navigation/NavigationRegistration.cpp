/*
 * Binds each navigation component class to the name string it is registered under, then passes the
 * play-script table on to the navigation commands. Components go only into the registry and script
 * commands only into the command table, so neither half depends on the other.
 */
#include "navigation/NavigationRegistration.hpp"

#include "navigation/DestinationTriggers.hpp"
#include "navigation/GPS.hpp"
#include "navigation/MapAids.hpp"
#include "navigation/NavigationPlayCommands.hpp"
#include "navigation/PointEdit.hpp"
#include "navigation/RouteDrawer.hpp"
#include "platform/play/PlayCommands.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerNavigation(ComponentRegistry& registry, PlayCommands& commands) {
    registry.add<PointEdit>("PointEdit");
    registry.add<GPS>("GPS");
    registry.add<RouteDrawer>("RouteDrawer");
    registry.add<AtivarGPS>("AtivarGPS");
    registry.add<ExemploGPS>("ExemploGPS");
    registry.add<ExemploGPStrabalho>("ExemploGPStrabalho");
    registry.add<BillBoardIcones>("BillBoardIcones");
    registry.add<FloatingOrigin>("FloatingOrigin");
    registerNavigationPlayCommands(commands);
}

}  // namespace av
