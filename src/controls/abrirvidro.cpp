#include "controls/abrirvidro.hpp"

#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

void abrirvidro::describe(Schema<abrirvidro>& s) {
    s.field("vidroposicao", &abrirvidro::vidroposicao);
    s.field("vidro", &abrirvidro::vidro);
    s.field("aberto", &abrirvidro::aberto);
    s.field("controle", &abrirvidro::controle);
    s.field("nivelmax", &abrirvidro::nivelmax);
    s.field("nivelmin", &abrirvidro::nivelmin);
}

void abrirvidro::start() {
    // A slider keeps its value inside a new range, as the widget does when its ends move.
    Slider& slider = *controle;
    slider.maxValue = nivelmax;
    slider.setValue(slider.value());
    slider.minValue = nivelmin;
    slider.setValue(slider.value());
    vidro = vidroposicao->transform().localPosition();
}

void abrirvidro::update() {
    vidro.z = controle->value();
    transform().setLocalPosition(vidro);
}

}  // namespace av
