#include "platform/vehicle/CarInUse.hpp"

#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"

namespace av {

void CarInUse::describe(Schema<CarInUse>& s) {
    s.field("cars", &CarInUse::cars);
    s.field("cameras", &CarInUse::cameras).optional();
    s.field("controls", &CarInUse::controls).optional();
    s.field("perCar", &CarInUse::perCar).optional();
    s.field("defaultCar", &CarInUse::defaultCar);
}

const SharedField* CarInUse::chosenCarField(const Engine& engine) {
    return engine.registry().shared("SelectionCar.carroatual");
}

int CarInUse::chosenCar(const SharedField* field) { return field ? static_cast<int>(std::lround(field->get())) : -1; }

int CarInUse::chosenCar(const Engine& engine) { return chosenCar(chosenCarField(engine)); }

void CarInUse::awake() {
    // A run that starts in the driving scene has no car chosen yet (-1). The car shown is then
    // the car in use, so the per-car lists (trailer, companion) index the same car instead of
    // failing on -1 every frame.
    chosenField_ = chosenCarField(engine());
    if (chosenCar(chosenField_) < 0 && chosenField_) chosenField_->set(defaultCar);
    apply(chosenCar(chosenField_));
}

void CarInUse::update() {
    if (const int chosen = chosenCar(chosenField_); chosen != chosen_) apply(chosen);
}

void CarInUse::apply(int chosen) {
    chosen_ = chosen;
    const int count = static_cast<int>(cars.size());
    applied_ = chosen >= 0 && chosen < count ? chosen : defaultCar;
    // The others first, so that only one car is ever shown at a time.
    for (auto* list : {&cars, &cameras, &controls})
        for (int i = 0; i < static_cast<int>(list->size()); ++i)
            if (GameObject* o = (*list)[i].tryGet(); o && i != applied_) o->setActive(false);
    // While a stand-in is driven the car stays away.
    if (!standIn_.tryGet())
        for (auto* list : {&cars, &cameras, &controls})
            if (applied_ >= 0 && applied_ < static_cast<int>(list->size()))
                if (GameObject* o = (*list)[applied_].tryGet()) o->setActive(true);
    const int own = chosen >= 0 && chosen < static_cast<int>(perCar.size()) ? chosen : defaultCar;
    for (int i = 0; i < static_cast<int>(perCar.size()); ++i)
        if (GameObject* o = perCar[i].tryGet(); o && i != own) o->setActive(false);
    if (own >= 0 && own < static_cast<int>(perCar.size()))
        if (GameObject* o = perCar[own].tryGet()) o->setActive(true);
}

CarController* CarInUse::car() const {
    GameObject* driven = standIn_.tryGet();
    if (!driven && applied_ >= 0 && applied_ < static_cast<int>(cars.size())) driven = cars[applied_].tryGet();
    if (!driven) return nullptr;
    // Asked by every rig, cone and gauge each frame: the controller below is searched for
    // again only when the object driven or the hierarchy (as the world's switches count it)
    // changed.
    const uint64_t switches = gameObject().world().switches();
    if (found_.object != driven || found_.switches != switches)
        found_ = {driven, switches, driven->getComponentInChildren<CarController>()};
    return found_.car;
}

namespace {

GameObject* entry(const std::vector<Ref<GameObject>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i].tryGet() : nullptr;
}

// Puts `to` at rest where `from` stands, upright and heading the same way: a vehicle left on its
// side does not hand the car over on its side.
void putWhere(CarController& to, const Transform& from) {
    const Vec3 position = from.position();
    Vec3 heading = from.forward();
    heading.y = 0.0f;
    const Quat rotation = glm::length(heading) > 1e-3f ? lookRotation(glm::normalize(heading)) : to.transform().rotation();
    if (Rigidbody* rb = to.body()) {
        rb->moveTo(position, rotation);
    } else {
        to.transform().setPosition(position);
        to.transform().setRotation(rotation);
    }
}

}  // namespace

void CarInUse::driveInstead(GameObject& vehicle) {
    if (standIn_.tryGet() == &vehicle) return;
    if (standIn_.tryGet()) giveBack();
    CarController* driven = car();
    standIn_ = Ref<GameObject>(&vehicle);
    for (auto* list : {&cars, &cameras, &controls})
        if (GameObject* o = entry(*list, applied_)) o->setActive(false);
    vehicle.setActive(true);
    if (CarController* truck = vehicle.getComponentInChildren<CarController>(); truck && driven)
        putWhere(*truck, driven->transform());
}

void CarInUse::giveBack() {
    GameObject* vehicle = standIn_.tryGet();
    if (!vehicle) return;
    CarController* truck = vehicle->getComponentInChildren<CarController>();
    standIn_ = Ref<GameObject>();
    for (auto* list : {&cars, &cameras, &controls})
        if (GameObject* o = entry(*list, applied_)) o->setActive(true);
    if (CarController* back = car(); back && truck) putWhere(*back, truck->transform());
    vehicle->setActive(false);
}

CarController* CarInUse::current(Engine& engine) {
    CarInUse* chooser = lastFound_.tryGet();
    if (!chooser || &chooser->engine() != &engine || !chooser->gameObject().activeInHierarchy() ||
        chooser->gameObject().beingDestroyed()) {
        chooser = engine.world().findFirstComponent<CarInUse>();
        lastFound_ = chooser ? Ref<CarInUse>(chooser) : Ref<CarInUse>();
    }
    if (chooser)
        if (CarController* c = chooser->car()) return c;
    return engine.world().findFirstComponent<CarController>();
}

}  // namespace av
