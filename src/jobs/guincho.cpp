/*
 * Moves its own object to one of three preset places for a price. The three public calls differ
 * only in the position, angles and price they hand to levar, which does the move, the charge and
 * the notice.
 */
#include "jobs/guincho.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Notice.hpp"
#include "state/DataGame.hpp"

namespace av {

void guincho::describe(Schema<guincho>& s) {
    s.field("player", &guincho::player).optional();
    s.field("posiinicial", &guincho::posiinicial);
    s.field("rotacaoinicial", &guincho::rotacaoinicial);
    s.field("valorguincho", &guincho::valorguincho);
    s.field("posiiniciale", &guincho::posiiniciale);
    s.field("rotacaoiniciale", &guincho::rotacaoiniciale);
    s.field("valorguinchoe", &guincho::valorguinchoe);
    s.field("posiinicialg", &guincho::posiinicialg);
    s.field("rotacaoinicialg", &guincho::rotacaoinicialg);
    s.field("valorguinchog", &guincho::valorguinchog);
    s.call("Setguinchar", &guincho::Setguinchar);
    s.call("Setemprego", &guincho::Setemprego);
    s.call("Setgasolina", &guincho::Setgasolina);
}

// The price is taken from the balance and shown with its sign turned: a valor of 50 lowers Result
// by 50 and formats -50 in the notice.
void guincho::levar(const Vec3& posicao, const Vec3& angulos, float valor) {
    transform().setPosition(posicao);
    transform().setEulerAngles(angulos);
    DataGame::Result -= valor;
    Notice::post(engine(), "Guincho: " + engine().formatter().currency(-static_cast<double>(valor)));
}

void guincho::Setguinchar() { levar(posiinicial, rotacaoinicial, valorguincho); }
void guincho::Setemprego() { levar(posiiniciale, rotacaoiniciale, valorguinchoe); }
void guincho::Setgasolina() { levar(posiinicialg, rotacaoinicialg, valorguinchog); }

// Only positions take the shift; the angles stay as they are, since a translation turns nothing.
// Any further place added to this class must be shifted here as well.
void guincho::onShifted(const Vec3& delta) {
    posiinicial += delta;
    posiiniciale += delta;
    posiinicialg += delta;
}

}  // namespace av
