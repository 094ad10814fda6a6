#include "hud/Speedometer.hpp"

#include <cmath>
#include <string>

#include "platform/schema/Schema.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/vehicle/CarController.hpp"

namespace av {

void Speedometer::describe(Schema<Speedometer>& s) {
    s.field("car", &Speedometer::car);
    s.field("label", &Speedometer::label);
}

void Speedometer::update() { label->text = std::to_string(std::lround(std::abs(car->speedKmh()))) + " km/h"; }

}  // namespace av
