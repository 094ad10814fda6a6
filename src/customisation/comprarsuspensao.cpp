/*
 * Records a purchase as 1 in the settings store, and on start reads it back to decide whether a
 * button is shown.
 */
#include "customisation/comprarsuspensao.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void comprarsuspensao::describe(Schema<comprarsuspensao>& s) {
    s.field("botaosusp", &comprarsuspensao::botaosusp);
    s.field("key", &comprarsuspensao::key);
    s.call("comprarsusp", &comprarsuspensao::comprarsusp);
}

// Only an exact 1 shows the button; any other stored number hides it.
void comprarsuspensao::start() { botaosusp->setActive(engine().store().getInt(key) == 1); }

void comprarsuspensao::comprarsusp() { engine().store().setInt(key, 1); }

}  // namespace av
