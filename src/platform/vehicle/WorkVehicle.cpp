/*
 * Passes a job's vehicle to the scene's CarInUse and back; the swap's state stays with the
 * CarInUse, so taken() asks it afresh on each call.
 */
#include "platform/vehicle/WorkVehicle.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/vehicle/CarInUse.hpp"

namespace av {

void WorkVehicle::describe(Schema<WorkVehicle>& s) {
    s.field("vehicle", &WorkVehicle::vehicle);
    s.call("Take", &WorkVehicle::Take);
    s.call("GiveBack", &WorkVehicle::GiveBack);
}

void WorkVehicle::Take() {
    CarInUse* chooser = engine().world().findFirstComponent<CarInUse>();
    if (!chooser) return engine().log().write("WorkVehicle: no CarInUse in the scene to take the place of");
    chooser->driveInstead(vehicle.get());
}

void WorkVehicle::GiveBack() {
    if (!taken()) return;
    if (CarInUse* chooser = engine().world().findFirstComponent<CarInUse>()) chooser->giveBack();
}

bool WorkVehicle::taken() const {
    const CarInUse* chooser = engine().world().findFirstComponent<CarInUse>();
    // Without the tryGet() check, an unset vehicle would equal an empty standIn() and count as
    // taken.
    return chooser && vehicle.tryGet() && chooser->standIn() == vehicle.tryGet();
}

}  // namespace av
