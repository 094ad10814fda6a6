/*
 * Makes the customisation components known to the component registry, each under a text name, and
 * then hands the play-script commands to their own registration. It creates no component and needs
 * no scene, since the command handlers look up their objects only when a script line runs.
 */
#include "customisation/CustomisationRegistration.hpp"

#include "customisation/BrilhoMaterial.hpp"
#include "customisation/CaixaDoCarro.hpp"
#include "customisation/Carretinha.hpp"
#include "customisation/Carretinhaengateeoficina.hpp"
#include "customisation/CustomisationCommands.hpp"
#include "customisation/comprarsuspensao.hpp"
#include "customisation/Metalicomaterial.hpp"
#include "customisation/SelecaoRodas.hpp"
#include "customisation/lojaroupa.hpp"
#include "customisation/mudartexturas.hpp"
#include "customisation/oficinasom.hpp"
#include "customisation/selecionarrodas.hpp"
#include "customisation/suspensaoar.hpp"
#include "platform/play/PlayCommands.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerCustomisation(ComponentRegistry& registry, PlayCommands& commands) {
    // The name is given as text apart from the type, so renaming a class leaves its registered
    // name alone. A new component of this group needs its own line here.
    registry.add<SelecaoRodas>("SelecaoRodas");
    registry.add<selecionarrodas>("selecionarrodas");
    registry.add<oficinasom>("oficinasom");
    registry.add<CaixaDoCarro>("CaixaDoCarro");
    registry.add<Metalicomaterial>("Metalicomaterial");
    registry.add<BrilhoMaterial>("BrilhoMaterial");
    registry.add<mudartexturas>("mudartexturas");
    registry.add<lojaroupa>("lojaroupa");
    registry.add<Carretinhaengateeoficina>("Carretinhaengateeoficina");
    registry.add<comprarsuspensao>("comprarsuspensao");
    registry.add<suspensaoar>("suspensaoar");
    registry.add<Carretinha>("Carretinha");
    registerCustomisationCommands(commands);
}

}  // namespace av
