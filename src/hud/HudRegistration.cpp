#include "hud/HudRegistration.hpp"

#include "hud/FuelGauge.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerHud(ComponentRegistry& registry) { registry.add<FuelGauge>("FuelGauge"); }

}  // namespace av
