#include "jobs/Trabalho.hpp"

#include "customisation/Carretinhaengateeoficina.hpp"
#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Notice.hpp"

namespace av {

namespace {
const char* const kHint = "Dica: aqui é a Central de Fretes: toque em \"Buscar trabalho\" para ganhar dinheiro";
}

void Trabalho::describe(Schema<Trabalho>& s) {
    describeCycle(s, kTrabalhos);
    s.field("carretinha", &Trabalho::carretinha);
    s.shared("trabalhoatual", &Trabalho::trabalhoatual, 0);
    s.shared("condicaocarretinhatrabalho", &Trabalho::condicaocarretinhatrabalho, 0);
    s.call("buscartrabalho", &Trabalho::buscartrabalho);
}

void Trabalho::start() {
    // A new player's first visit to town: where the money is earned.
    if (!engine().store().hasKey("DicaCentral")) {
        engine().store().setInt("DicaCentral", 1);
        Notice::post(engine(), kHint, 10.0f);
    }
    wireButtons("Trabalho");
}

void Trabalho::buscartrabalho() { drawJob(trabalhoatual, kTrabalhos); }

void Trabalho::trabalhar() {
    // The job trailer and the leisure trailer take the same hitch: one at a time.
    if (Carretinhaengateeoficina::condicaocarretinhapasseio) {
        Notice::post(engine(), "Desengate a carretinha na oficina antes de aceitar uma entrega");
        return;
    }
    // Followed: the hint would only crowd the job's own notices now.
    Notice::withdraw(engine(), kHint);
    accept(trabalhoatual, condicaocarretinhatrabalho);
}

void Trabalho::levardestino() { load(trabalhoatual, carretinha.get()); }

void Trabalho::finalizarfrete() { finish(trabalhoatual, carretinha.get(), condicaocarretinhatrabalho); }

void Trabalho::update() {
    // While a job is under way the marker is the job steps' business.
    if (condicaocarretinhatrabalho) return;
    cuboentrarempregos->setActive(!Carretinhaengateeoficina::condicaocarretinhapasseio);
}

}  // namespace av
