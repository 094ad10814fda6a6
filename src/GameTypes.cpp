/*
 * Passes one ComponentRegistry through the registration function of each subsystem, from state to
 * HUD, so a caller needs only registerGameTypes. The functions are declared here by hand instead
 * of through headers, so each signature must match its definition; a different parameter list
 * shows up only at link time.
 */
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

// Each subsystem folder registers its own components.
void registerStateTypes(ComponentRegistry& registry);
void registerGarageTypes(ComponentRegistry& registry);
void registerCustomisationTypes(ComponentRegistry& registry);
void registerNavigationTypes(ComponentRegistry& registry);
void registerJobsTypes(ComponentRegistry& registry);
void registerAudioTypes(ComponentRegistry& registry);
void registerControlsTypes(ComponentRegistry& registry);
void registerAdsTypes(ComponentRegistry& registry);
void registerHudTypes(ComponentRegistry& registry);

void registerGameTypes(ComponentRegistry& registry) {
    registerStateTypes(registry);
    registerGarageTypes(registry);
    registerCustomisationTypes(registry);
    registerNavigationTypes(registry);
    registerJobsTypes(registry);
    registerAudioTypes(registry);
    registerControlsTypes(registry);
    registerAdsTypes(registry);
    registerHudTypes(registry);
}

}  // namespace av
