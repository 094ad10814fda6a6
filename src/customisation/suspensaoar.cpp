/*
 * Changes the suspension distance of the car's wheels, one axle at a time, at the press of a
 * button. start looks the four wheel objects up by name and wires the buttons; each handler then
 * passes its axle's pair and a signed step to mover, which changes both wheels alike. The
 * WheelCollider is fetched again at each press, so only the object references are held between
 * presses.
 */
#include "customisation/suspensaoar.hpp"

#include "platform/physics/WheelCollider.hpp"
#include "platform/scene/World.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

namespace {

// An object without a WheelCollider is reported by name through an exception, so a wrongly built
// scene does not end in a null access.
WheelCollider& rodaFisica(const Ref<GameObject>& roda) {
    GameObject& o = roda.get();
    auto* w = o.getComponent<WheelCollider>();
    if (!w) throw MissingReference("object '" + o.name() + "' carries no WheelCollider");
    return *w;
}

Ref<GameObject> achar(World& world, const char* nome) {
    GameObject* o = world.find(nome);
    return o ? o->ref() : Ref<GameObject>();
}

}  // namespace

void suspensaoar::describe(Schema<suspensaoar>& s) {
    s.field("frentecima", &suspensaoar::frentecima);
    s.field("frentebaixo", &suspensaoar::frentebaixo);
    s.field("trascima", &suspensaoar::trascima);
    s.field("trasbaixo", &suspensaoar::trasbaixo);
    s.field("FR", &suspensaoar::FR).optional();
    s.field("FL", &suspensaoar::FL).optional();
    s.field("BR", &suspensaoar::BR).optional();
    s.field("BL", &suspensaoar::BL).optional();
    s.call("frentcima", &suspensaoar::frentcima);
    s.call("frentbaixo", &suspensaoar::frentbaixo);
    s.call("tracima", &suspensaoar::tracima);
    s.call("trabaixo", &suspensaoar::trabaixo);
}

void suspensaoar::start() {
    World& w = gameObject().world();
    // These lookups replace whatever the scene gave for the four fields; a name that is not found
    // leaves its field empty.
    FR = achar(w, "FRRodaFisica");
    FL = achar(w, "FLRodaFisica");
    BR = achar(w, "BRRodaFisica");
    BL = achar(w, "BLRodaFisica");
    const char* me = "suspensaoar";
    frentecima->addListener([this] { frentcima(); }, me, "frentcima");
    frentebaixo->addListener([this] { frentbaixo(); }, me, "frentbaixo");
    trascima->addListener([this] { tracima(); }, me, "tracima");
    trasbaixo->addListener([this] { trabaixo(); }, me, "trabaixo");
}

// The step adds to the present distance: two presses up from 0.20 give 0.30, and one press down
// then gives 0.25.
void suspensaoar::mover(const Ref<GameObject>& direita, const Ref<GameObject>& esquerda, float passo) {
    rodaFisica(direita).suspensionDistance += passo;
    rodaFisica(esquerda).suspensionDistance += passo;
}

void suspensaoar::frentcima() { mover(FR, FL, kPasso); }
void suspensaoar::frentbaixo() { mover(FR, FL, -kPasso); }
void suspensaoar::tracima() { mover(BR, BL, kPasso); }
void suspensaoar::trabaixo() { mover(BR, BL, -kPasso); }

}  // namespace av
