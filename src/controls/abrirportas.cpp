/*
 * Turns a part toward one of two end rotations each frame, chosen by a flag that button clicks
 * flip. The portas helpers hold the shared work: listenTo connects the button, and ease moves the
 * part, using the Swing each part keeps to skip turns that would change nothing.
 */
#include "controls/abrirportas.hpp"

#include <algorithm>

#include "controls/botaotest.hpp"
#include "platform/app/Engine.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/ui/Button.hpp"

namespace av {

namespace portas {

template <class Part>
void listenTo(Button& button, Part& part, const char* typeName) {
    Ref<Part> self(&part);
    button.addListener(
        [self] {
            if (Part* p = self.tryGet()) p->TaskOnClick();
        },
        typeName, "TaskOnClick");
}

// The template's body is in this file, so a further part type needs its own line here to link.
template void listenTo<abrirportas>(Button&, abrirportas&, const char*);
template void listenTo<botaotest>(Button&, botaotest&, const char*);

const Quat& Swing::end(const Vec3& euler) {
    if (!known_ || euler != euler_) {
        rotation_ = eulerToQuat(euler);
        euler_ = euler;
        known_ = true;
        // The remembered rest belonged to the old end; left set, it could keep a door from
        // starting toward the new one.
        rested_ = false;
    }
    return rotation_;
}

void ease(Transform& part, const Vec3& end, float deltaTime, Swing& swing) {
    const float t = std::clamp(deltaTime, 0.0f, 1.0f);
    // Has to come before restedAt, since a changed end clears the rest.
    const Quat& to = swing.end(end);
    const Quat& from = part.localRotation();
    if (swing.restedAt(from, t)) return;
    const Quat turned = nlerp(from, to, t);
    // What setLocalRotation would store: when it is what is there, the part stays put and
    // what hangs below it keeps its worked-out world pose.
    if (glm::normalize(turned) == from) {
        swing.rest(from, t);
        return;
    }
    part.setLocalRotation(turned);
}

}  // namespace portas

void abrirportas::describe(Schema<abrirportas>& s) {
    s.field("aberto1", &abrirportas::aberto1);
    s.field("yourButton", &abrirportas::yourButton);
    s.field("rotacAberto", &abrirportas::rotacAberto);
    s.field("rotacFechado", &abrirportas::rotacFechado);
}

void abrirportas::start() {
    portas::listenTo(*yourButton, *this, "abrirportas");
    aberto1 = false;
}

void abrirportas::update() {
    portas::ease(transform(), aberto1 ? rotacAberto : rotacFechado, engine().time().deltaTime, swing_);
}

}  // namespace av
