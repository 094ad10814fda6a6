/*
 * Registers the twelve components of the driving controls, settings and photo mode, then their
 * play-script commands. Each name is a string separate from the class it repeats, so renaming a
 * class in C++ leaves its registered name as it was.
 */
#include "controls/ControlsRegistration.hpp"

#include "controls/ControlsCommands.hpp"
#include "controls/ModoFoto.hpp"
#include "controls/SmoothMouseLook.hpp"
#include "controls/TESTEVELOCIMETROPAINEL.hpp"
#include "controls/TrocaCam.hpp"
#include "controls/abrirportas.hpp"
#include "controls/abrirvidro.hpp"
#include "controls/ajustesdirecao.hpp"
#include "controls/botaotest.hpp"
#include "controls/farol.hpp"
#include "controls/graficos2.hpp"
#include "controls/janelasobreposta.hpp"
#include "controls/volumecamera.hpp"
#include "platform/play/PlayCommands.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerControls(ComponentRegistry& registry, PlayCommands& commands) {
    registry.add<abrirportas>("abrirportas");
    registry.add<botaotest>("botaotest");
    registry.add<abrirvidro>("abrirvidro");
    registry.add<farol>("farol");
    registry.add<TrocaCam>("TrocaCam");
    registry.add<SmoothMouseLook>("SmoothMouseLook");
    registry.add<volumecamera>("volumecamera");
    registry.add<graficos2>("graficos2");
    registry.add<TESTEVELOCIMETROPAINEL>("TESTEVELOCIMETROPAINEL");
    registry.add<ajustesdirecao>("ajustesdirecao");
    registry.add<janelasobreposta>("janelasobreposta");
    registry.add<ModoFoto>("ModoFoto");
    // These commands include axis, which sets the same input axes that ModoFoto reads, so a script
    // can turn its camera.
    registerControlsCommands(commands);
}

}  // namespace av
