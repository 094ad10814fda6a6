/*
 * Exposes the panel's fields and its check by name, so that a scene can set the code and wire a
 * button to the payment into DataGame::Result.
 */
#include "state/codigodinheiro.hpp"

#include "platform/schema/ComponentRegistry.hpp"
#include "state/DataGame.hpp"

namespace av {

void codigodinheiro::describe(Schema<codigodinheiro>& s) {
    s.field("codigo", &codigodinheiro::codigo);
    s.field("texto", &codigodinheiro::texto);
    s.field("canvas", &codigodinheiro::canvas);
    s.call("gerarcodigo", &codigodinheiro::gerarcodigo);
}

void codigodinheiro::gerarcodigo() {
    if (texto->text == codigo) DataGame::Result += 900000;
    canvas->setActive(false);
}

}  // namespace av
