#include "hud/Speedometer.hpp"

#include <charconv>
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

void Speedometer::update() {
    // Written into the label's own storage: every car builds its readout every frame.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, std::lround(std::abs(car->speedKmh()))).ptr;
    label->text.assign(digits, static_cast<size_t>(end - digits)).append(" km/h");
}

}  // namespace av
