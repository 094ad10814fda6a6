#include "jobs/chamarcanvas.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void chamarcanvas::describe(Schema<chamarcanvas>& s) {
    s.field("ToDentro", &chamarcanvas::ToDentro);
    s.field("Canvas1", &chamarcanvas::Canvas1);
    s.field("nometag", &chamarcanvas::nometag);
    s.field("desativaracanvas", &chamarcanvas::desativaracanvas);
    s.call("todentrof", &chamarcanvas::todentrof);
    s.call("todentrofal", &chamarcanvas::todentrofal);
}

void chamarcanvas::start() {
    desativaracanvas->addListener([this] { todentrof(); }, "chamarcanvas", "todentrof");
}

void chamarcanvas::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag(nometag)) ToDentro = true;
}

void chamarcanvas::onTriggerExit(Collider& other) {
    if (!other.gameObject().compareTag(nometag)) return;
    ToDentro = false;
    // At once: the exit may come because this volume was just switched off, and then no
    // update of ours runs to hide the panel.
    Canvas1->setActive(false);
}

void chamarcanvas::update() { Canvas1->setActive(ToDentro); }

}  // namespace av
