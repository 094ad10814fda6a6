#include "state/dinheirocodigo.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Notice.hpp"
#include "state/DataGame.hpp"

namespace av {

void dinheirocodigo::describe(Schema<dinheirocodigo>& s) {
    s.field("codigo", &dinheirocodigo::codigo);
    s.field("gerar", &dinheirocodigo::gerar);
    s.field("cdg", &dinheirocodigo::cdg);
}

void dinheirocodigo::onCreate() { cdg = engine().config().get("codigoDinheiroPadrao"); }

void dinheirocodigo::start() {
    gerar->addListener([this] { gerarcodigo(); }, "dinheirocodigo", "gerarcodigo");
}

void dinheirocodigo::gerarcodigo() {
    // Without a configured default (and none from the scene) no code is set: the field, emptied
    // after every attempt, must not then match it at every press.
    if (!cdg.empty() && codigo->text == cdg) {
        DataGame::Result += 100000;
        Notice::post(engine(), "Código aceito: +" + engine().formatter().currency(100000));
    } else if (!codigo->text.empty()) {
        Notice::post(engine(), "Código inválido");
    }
    codigo->setText("");
}

}  // namespace av
