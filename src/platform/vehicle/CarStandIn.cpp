/*
 * Keeps this object's pose and the car's pose tied together in both directions. Each lateUpdate
 * first compares the transform with the pose recorded by the previous follow(); a difference is
 * carried over to the car, and then follow() takes the car's pose again and records it.
 */
#include "platform/vehicle/CarStandIn.hpp"

#include "platform/app/Engine.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/World.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"

namespace av {

void CarStandIn::describe(Schema<CarStandIn>& s) {
    s.field("offset", &CarStandIn::offset);
    s.field("movesCar", &CarStandIn::movesCar);
}

void CarStandIn::start() { follow(); }

CarController* CarStandIn::car() {
    if (CarInUse* chooser = chooser_.tryGet()) return chooser->car();
    // Set before the search, so a scene without a CarInUse is searched here once; later calls go
    // straight to CarInUse::current.
    if (!searched_) {
        searched_ = true;
        chooser_ = Ref<CarInUse>(engine().world().findFirstComponent<CarInUse>());
        if (CarInUse* chooser = chooser_.tryGet()) return chooser->car();
    }
    return CarInUse::current(engine());
}

void CarStandIn::lateUpdate() {
    CarController* car = this->car();
    if (!car) return;
    Transform& t = transform();
    if (movesCar && placed_ && (t.position() != placedPosition_ || t.rotation() != placedRotation_)) {
        // Moved by someone else since last frame: the car goes where it was put.
        const Quat rotation = t.rotation();
        const Vec3 position = t.position() - rotation * offset;
        if (Rigidbody* rb = car->body()) {
            rb->moveTo(position, rotation);
        } else {
            car->transform().setPosition(position);
            car->transform().setRotation(rotation);
        }
    }
    follow();
}

void CarStandIn::follow() {
    CarController* car = this->car();
    if (!car) return;
    Transform& t = transform();
    const Transform& c = car->transform();
    t.setPosition(c.position() + c.rotation() * offset);
    t.setRotation(c.rotation());
    // Read back from the transform because lateUpdate compares exactly, without a tolerance.
    placedPosition_ = t.position();
    placedRotation_ = t.rotation();
    placed_ = true;
}

}  // namespace av
