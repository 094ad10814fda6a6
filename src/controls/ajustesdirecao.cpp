#include "controls/ajustesdirecao.hpp"

#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/scene/World.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/FollowCamera.hpp"
#include "state/DataGame.hpp"

namespace av {

void ajustesdirecao::describe(Schema<ajustesdirecao>& s) {
    s.field("sensibilidade", &ajustesdirecao::sensibilidade);
    s.field("distancia", &ajustesdirecao::distancia);
}

void ajustesdirecao::carregar(Slider& slider, const char* chave) {
    const SettingsStore& store = engine().store();
    float valor = store.hasKey(chave) ? store.getFloat(chave) : 1.0f;
    if (!std::isfinite(valor)) valor = 1.0f;
    slider.setValueWithoutNotify(valor);  // clamps a damaged value into the range
}

void ajustesdirecao::guardar(const char* chave, float valor) {
    // Before the first load the store still holds the saved game's keys unread.
    if (DataGame::registroCarregado) engine().store().setFloat(chave, valor);
}

void ajustesdirecao::start() {
    carregar(*sensibilidade, kChaveSensibilidade);
    carregar(*distancia, kChaveDistancia);
    // The listeners stay on the sliders; this panel may go first.
    const Ref<ajustesdirecao> self(this);
    sensibilidade->addListener([self](float v) {
        if (!self) return;
        self->guardar(kChaveSensibilidade, v);
        self->aplicar();
    });
    distancia->addListener([self](float v) {
        if (!self) return;
        self->guardar(kChaveDistancia, v);
        self->aplicar();
    });
    aplicar();
}

void ajustesdirecao::update() {
    // Cars or rigs placed after the scene started get the settings too.
    if (gameObject().world().objectCount() != objetosAplicados_) aplicar();
}

void ajustesdirecao::aplicar() {
    const float s = sensibilidade->value(), d = distancia->value();
    World& world = gameObject().world();
    for (Component* c : world.components()) {
        if (auto* car = dynamic_cast<CarController*>(c)) car->steeringSensitivity = s;
        else if (auto* rig = dynamic_cast<FollowCamera*>(c)) rig->distanceScale = d;
    }
    objetosAplicados_ = world.objectCount();
}

}  // namespace av
