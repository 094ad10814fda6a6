/*
 * Drives a door's swing and a sound's volume from one flag that button clicks flip. The listener
 * and the easing come from portas, with a Swing of its own. The door takes many frames to arrive,
 * while the volume jumps on the first update after a click.
 */
#include "controls/botaotest.hpp"

#include "platform/app/Engine.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/ui/Button.hpp"

namespace av {

void botaotest::describe(Schema<botaotest>& s) {
    s.field("aberto1", &botaotest::aberto1);
    s.field("yourButton", &botaotest::yourButton);
    s.field("rotacAberto", &botaotest::rotacAberto);
    s.field("rotacFechado", &botaotest::rotacFechado);
    s.field("som", &botaotest::som);
    s.field("volumeFechado", &botaotest::volumeFechado);
    s.field("volumeAberto", &botaotest::volumeAberto);
}

void botaotest::start() {
    portas::listenTo(*yourButton, *this, "botaotest");
    // Drops an open flag set by the scene, so the first update uses rotacFechado and
    // volumeFechado.
    aberto1 = false;
}

void botaotest::update() {
    portas::ease(transform(), aberto1 ? rotacAberto : rotacFechado, engine().time().deltaTime, swing_);
    som->setVolume(aberto1 ? volumeAberto : volumeFechado);
}

}  // namespace av
