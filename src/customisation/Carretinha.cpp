/*
 * Each frame the world pose of four wheel colliders is copied onto four visible wheels, pair by
 * pair, and nothing flows back to the physics.
 */
#include "customisation/Carretinha.hpp"

#include "platform/physics/WheelCollider.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

namespace {
// The pose replaces the wheel's position and rotation outright, so a change made to the wheel
// elsewhere lasts only until the next update.
void seguir(const Ref<Transform>& roda, const Ref<WheelCollider>& fisica) {
    Vec3 posicao;
    Quat rotacao;
    fisica->getWorldPose(posicao, rotacao);
    roda->setPosition(posicao);
    roda->setRotation(rotacao);
}
}  // namespace

void Carretinha::describe(Schema<Carretinha>& s) {
    s.field("Roda1", &Carretinha::Roda1);
    s.field("Roda2", &Carretinha::Roda2);
    s.field("Roda3", &Carretinha::Roda3);
    s.field("Roda4", &Carretinha::Roda4);
    s.field("Collider1", &Carretinha::Collider1);
    s.field("Collider2", &Carretinha::Collider2);
    s.field("Collider3", &Carretinha::Collider3);
    s.field("Collider4", &Carretinha::Collider4);
}

void Carretinha::update() {
    seguir(Roda1, Collider1);
    seguir(Roda2, Collider2);
    seguir(Roda3, Collider3);
    seguir(Roda4, Collider4);
}

}  // namespace av
