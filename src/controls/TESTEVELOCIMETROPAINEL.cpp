/*
 * Copies the text as it stands on every update, so anything else written to velocimetropainel
 * lasts only until the next one.
 */
#include "controls/TESTEVELOCIMETROPAINEL.hpp"

#include "platform/schema/Schema.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

void TESTEVELOCIMETROPAINEL::describe(Schema<TESTEVELOCIMETROPAINEL>& s) {
    s.field("velocimetropainel", &TESTEVELOCIMETROPAINEL::velocimetropainel);
    s.field("velocimetro", &TESTEVELOCIMETROPAINEL::velocimetro);
}

void TESTEVELOCIMETROPAINEL::update() { velocimetropainel->text = velocimetro->text; }

}  // namespace av
