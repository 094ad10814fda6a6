/*
 * Binds four component types, from the menu's buttons to the car's body, to string names in the
 * registry it is handed.
 */
#include "garage/GarageRegistration.hpp"

#include "garage/CarBody.hpp"
#include "garage/Menu.hpp"
#include "garage/SelectionCar.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerGarage(ComponentRegistry& registry) {
    registry.add<Menu>("Menu");
    registry.add<webbuton>("webbuton");
    registry.add<SelectionCar>("SelectionCar");
    registry.add<CarBody>("CarBody");
}

}  // namespace av
