/*
 * Inverts the lights object's own active flag on each call, so two calls restore it even while a
 * parent is inactive.
 */
#include "controls/farol.hpp"

#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

void farol::describe(Schema<farol>& s) {
    s.field("farois", &farol::farois);
    s.call("ligaredesligarfarol", &farol::ligaredesligarfarol);
}

void farol::ligaredesligarfarol() {
    GameObject& lights = *farois;
    lights.setActive(!lights.activeSelf());
}

}  // namespace av
