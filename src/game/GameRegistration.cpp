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

void registerGame(ComponentRegistry& registry) {
    registerPlatformUi(registry);
    registerPlatformRender(registry);
    registerPlatformGeometry(registry);
    registerPlatformWindow(registry);
    registerPlatformPhysics(registry);
    registerPlatformVehicle(registry);
    registerPlatformPlay(registry);
    registerPlatformNavMesh(registry);
    registerPlatformAudio(registry);
    registerState(registry);
    registerGarage(registry);
    registerCustomisation(registry);
    registerNavigation(registry);
    registerJobs(registry);
    registerAudio(registry);
    registerControls(registry);
    registerAds(registry);
    registerHud(registry);
}

}  // namespace av
