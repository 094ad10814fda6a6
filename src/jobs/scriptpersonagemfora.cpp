/*
 * Sends the walker or the car to a preset spot when a matching tag enters the trigger.
 */
#include "jobs/scriptpersonagemfora.hpp"

#include "jobs/JobSteps.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void scriptpersonagemfora::describe(Schema<scriptpersonagemfora>& s) {
    s.field("person", &scriptpersonagemfora::person);
    s.field("carro", &scriptpersonagemfora::carro);
    s.field("localirperson", &scriptpersonagemfora::localirperson);
    s.field("localircarro", &scriptpersonagemfora::localircarro);
}

void scriptpersonagemfora::onTriggerEnter(Collider& other) {
    const GameObject& o = other.gameObject();
    // The tag only selects the case: what moves is the object referenced by person, not the one
    // that entered. The same holds for carro below.
    if (o.compareTag("Person")) colocarNoLugar(person, localirperson);
    if (o.compareTag("Player")) colocarNoLugar(carro, localircarro);
}

}  // namespace av
