/*
 * Gathers the registration functions of the engine's and the game's folders into one call that
 * fills the component registry and the play-script commands. Both tables belong to the caller and
 * are passed on by reference. Folders that bring no commands receive the registry alone.
 */
#include "game/GameRegistration.hpp"

#include "ads/AdsRegistration.hpp"
#include "audio/AudioRegistration.hpp"
#include "controls/ControlsRegistration.hpp"
#include "customisation/CustomisationRegistration.hpp"
#include "garage/GarageRegistration.hpp"
#include "hud/HudRegistration.hpp"
#include "jobs/JobsRegistration.hpp"
#include "navigation/NavigationRegistration.hpp"
#include "platform/audio/AudioRegistration.hpp"
#include "platform/geometry/GeometryRegistration.hpp"
#include "platform/navmesh/NavMeshRegistration.hpp"
#include "platform/physics/PhysicsRegistration.hpp"
#include "platform/play/PlayRegistration.hpp"
#include "platform/render/RenderRegistration.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/UiRegistration.hpp"
#include "platform/vehicle/VehicleRegistration.hpp"
#include "platform/window/WindowRegistration.hpp"
#include "state/StateRegistration.hpp"

namespace av {

void registerGame(ComponentRegistry& registry, PlayCommands& commands) {
    // A folder takes part only through its own call in this list, so a new one needs its header
    // included above and a line here. If it adds script commands, its function must take commands
    // as well.
    registerPlatformUi(registry);
    registerPlatformRender(registry);
    registerPlatformGeometry(registry);
    registerPlatformWindow(registry, commands);
    registerPlatformPhysics(registry);
    registerPlatformVehicle(registry);
    registerPlatformPlay(registry, commands);
    registerPlatformNavMesh(registry);
    registerPlatformAudio(registry);
    registerState(registry);
    registerGarage(registry);
    registerCustomisation(registry, commands);
    registerNavigation(registry, commands);
    registerJobs(registry, commands);
    registerAudio(registry, commands);
    registerControls(registry, commands);
    registerAds(registry, commands);
    registerHud(registry);
}

}  // namespace av
