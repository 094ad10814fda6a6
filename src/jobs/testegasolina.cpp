/*
 * Fills a car for as long as it stays in the trigger and takes the money in two ways.
 * onTriggerStay picks the car, adds fuel, notes in capacidade how much is still missing and
 * charges by time; onTriggerExit lets the car go and charges for that last noted amount.
 */
#include "jobs/testegasolina.hpp"

#include "platform/app/Engine.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/vehicle/CarController.hpp"
#include "state/DataGame.hpp"

namespace av {

namespace {
// Looks up through the parents, so a collider on a child part of the car still finds its
// controller.
CarController* carroDe(Collider& c) { return c.gameObject().getComponentInParent<CarController>(); }
}  // namespace

void testegasolina::describe(Schema<testegasolina>& s) {
    s.field("targetVehicle", &testegasolina::targetVehicle).optional();
    s.field("refillSpeed", &testegasolina::refillSpeed);
    s.field("capacidade", &testegasolina::capacidade);
    s.field("litros", &testegasolina::litros).optional();
    s.field("encher", &testegasolina::encher);
    s.field("parar", &testegasolina::parar);
    s.call("encherg", &testegasolina::encherg);
    s.call("pararg", &testegasolina::pararg);
}

void testegasolina::start() {
    encher->addListener([this] { encherg(); }, "testegasolina", "encherg");
    parar->addListener([this] { pararg(); }, "testegasolina", "pararg");
}

void testegasolina::encherg() {
    parar->gameObject().setActive(true);
    encher->gameObject().setActive(false);
}

void testegasolina::pararg() {
    parar->gameObject().setActive(false);
    encher->gameObject().setActive(true);
}

void testegasolina::onTriggerStay(Collider& other) {
    const float dt = engine().time().fixedDeltaTime;
    // The first car found holds the pump until an exit clears both references.
    if (!targetVehicle.valid() && !litros.valid()) {
        if (CarController* carro = carroDe(other)) {
            targetVehicle = carro;
            litros = carro;
        }
    }
    // Written through the tank, which keeps it within its capacity: a full car then reads
    // nothing missing, rather than a sliver below zero that would pay it for leaving.
    if (CarController* carro = targetVehicle.tryGet()) carro->setFuel(carro->fuelAmount + refillSpeed * dt);
    // Runs after the fill, so both values reflect the new level. With a dt of 0.02, the time
    // charge is 10 * 0.02 = 0.2.
    if (CarController* carro = litros.tryGet()) {
        capacidade = carro->fuelCapacity - carro->fuelAmount;
        if (carro->fuelAmount <= kLitrosCobradosPorTempo) DataGame::Result += -kPrecoPorSegundo * dt;
    }
}

void testegasolina::onTriggerExit(Collider& other) {
    if (carroDe(other)) {
        targetVehicle = nullptr;
        litros = nullptr;
    }
    // A car of capacity 50 leaving with 30 litres has 20 missing and pays 100.
    DataGame::Result += -kPrecoPorLitroFaltando * capacidade;
    // Cleared so that another exit before the next stay costs nothing.
    capacidade = 0.0f;
}

}  // namespace av
