#include "hud/FuelGauge.hpp"

#include <cmath>

#include "platform/schema/Schema.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"

namespace av {

void FuelGauge::describe(Schema<FuelGauge>& s) {
    s.field("label", &FuelGauge::label);
    s.field("prefix", &FuelGauge::prefix);
}

void FuelGauge::update() {
    // No car in play (between scenes, every car hidden): the last reading stays.
    const CarController* car = CarInUse::current(engine());
    if (!car) return;
    label->text = prefix + std::to_string(std::lround(car->fuelAmount)) + " L";
}

}  // namespace av
