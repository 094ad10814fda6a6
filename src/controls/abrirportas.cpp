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

template void listenTo<abrirportas>(Button&, abrirportas&, const char*);
template void listenTo<botaotest>(Button&, botaotest&, const char*);

const Quat& EndRotation::of(const Vec3& euler) {
    if (!known_ || euler != euler_) {
        rotation_ = eulerToQuat(euler);
        euler_ = euler;
        known_ = true;
    }
    return rotation_;
}

void ease(Transform& part, const Vec3& end, float deltaTime, EndRotation& ends) {
    const float t = std::clamp(deltaTime, 0.0f, 1.0f);
    const Quat turned = nlerp(part.localRotation(), ends.of(end), t);
    // What setLocalRotation would store: when it is what is there, the part stays put and
    // what hangs below it keeps its worked-out world pose.
    if (glm::normalize(turned) == part.localRotation()) return;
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
    portas::ease(transform(), aberto1 ? rotacAberto : rotacFechado, engine().time().deltaTime, ends_);
}

}  // namespace av
