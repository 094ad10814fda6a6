/*
 * Adds the vehicle component types to the registry the caller passes in, each under a string equal
 * to its class name.
 */
#include "platform/vehicle/VehicleRegistration.hpp"

#include "platform/schema/ComponentRegistry.hpp"
#include "platform/vehicle/CarControlButton.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"
#include "platform/vehicle/CarStandIn.hpp"
#include "platform/vehicle/FittedWheels.hpp"
#include "platform/vehicle/FollowCamera.hpp"
#include "platform/vehicle/WorkVehicle.hpp"

namespace av {

void registerPlatformVehicle(ComponentRegistry& registry) {
    // Type and string are separate arguments: renaming a class leaves its string as it was, and
    // nothing here ties the two together.
    registry.add<CarController>("CarController");
    registry.add<CarControlButton>("CarControlButton");
    registry.add<CarInUse>("CarInUse");
    registry.add<FittedWheels>("FittedWheels");
    registry.add<FollowCamera>("FollowCamera");
    registry.add<CarStandIn>("CarStandIn");
    registry.add<WorkVehicle>("WorkVehicle");
}

}  // namespace av
