/*
 * Registers the fuel gauge alone, without the speedometer registerHud also adds.
 */
#include "hud/FuelGauge.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerHudTypes(ComponentRegistry& registry) { registry.add<FuelGauge>("FuelGauge"); }

}  // namespace av
