/*
 * Registers both driving readouts, the fuel gauge and the speedometer, under their class names.
 */
#include "hud/HudRegistration.hpp"

#include "hud/FuelGauge.hpp"
#include "hud/Speedometer.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerHud(ComponentRegistry& registry) {
    registry.add<FuelGauge>("FuelGauge");
    registry.add<Speedometer>("Speedometer");
}

}  // namespace av
