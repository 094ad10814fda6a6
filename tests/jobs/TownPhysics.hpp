#pragma once
// Pieces of town for the scenario tests, on the real physics world: ground, trigger volumes,
// bodies that walk in and out of them, and a car on four physics wheels named as the
// vehicle's are.
#include <string>

#include "JobsFixture.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsSystem.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/vehicle/CarController.hpp"

namespace av::test {

class TownTest : public GameTest {
protected:
    PhysicsSystem& physics() { return PhysicsSystem::of(*engine); }

    GameObject& at(const std::string& name, Vec3 position, GameObject* parent = nullptr) {
        GameObject& o = make(name, parent);
        o.transform().setLocalPosition(position);
        return o;
    }
    BoxCollider& box(GameObject& o, Vec3 size, bool trigger = false) {
        auto& c = o.addComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    GameObject& ground() {
        GameObject& g = at("Chao", Vec3(0.0f, -0.5f, 0.0f));
        box(g, Vec3(200.0f, 1.0f, 200.0f));
        return g;
    }
    // A 4 m trigger volume standing on the ground.
    GameObject& volume(const std::string& name, Vec3 position) {
        GameObject& v = at(name, position + Vec3(0.0f, 2.0f, 0.0f));
        box(v, Vec3(4.0f), true);
        return v;
    }
    // A kinematic 1 m body: it goes exactly where its Transform is put.
    GameObject& walker(const std::string& name, const std::string& tag, Vec3 position) {
        GameObject& o = at(name, position);
        o.setTag(tag);
        box(o, Vec3(1.0f));
        o.addComponent<Rigidbody>().isKinematic = true;
        return o;
    }
    // A 1 t car with its chassis box 0.6 m high and four wheels of radius 0.35 m.
    GameObject& car(const std::string& name, Vec3 position) {
        GameObject& c = at(name, position);
        c.setTag("Player");
        box(c, Vec3(1.8f, 0.6f, 4.0f));
        auto& body = c.addComponent<Rigidbody>();
        body.mass = 1000.0f;
        body.centerOfMass = Vec3(0.0f, -0.3f, 0.0f);
        const struct {
            const char* name;
            Vec3 at;
        } wheels[] = {{"FRRodaFisica", {0.8f, -0.3f, 1.4f}},
                      {"FLRodaFisica", {-0.8f, -0.3f, 1.4f}},
                      {"BRRodaFisica", {0.8f, -0.3f, -1.4f}},
                      {"BLRodaFisica", {-0.8f, -0.3f, -1.4f}}};
        for (const auto& w : wheels) at(w.name, w.at, &c).addComponent<WheelCollider>();
        return c;
    }
    // The same car with the vehicle's controller and its fuel tank.
    CarController& drivable(const std::string& name, Vec3 position, float capacity, float litres) {
        auto& controller = car(name, position).addComponent<CarController>();
        controller.keyboard = false;
        controller.fuelCapacity = capacity;
        controller.fuelAmount = litres;
        return controller;
    }
    static WheelCollider& wheel(GameObject& car, const std::string& name) {
        return *car.findChild(name)->getComponent<WheelCollider>();
    }
    // Frames of one physics step each.
    void steps(int count) {
        for (int i = 0; i < count; ++i) engine->frame(0.02f);
    }
};

}  // namespace av::test
