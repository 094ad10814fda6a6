/*
 * Runs the truck's delivery jobs on the steps inherited from its base, adding a cargo label, a
 * trailer for each job and a way to cancel. trabalhoatual picks both the label and the trailer,
 * and each step looks the trailer up afresh, so the index must not change between loading and
 * finishing. SOMS is switched off on loading and back on when the job ends.
 */
#include "jobs/trabalhocaminhao.hpp"

#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void trabalhocaminhao::describe(Schema<trabalhocaminhao>& s) {
    describeCycle(s, 1);
    s.field("carrocerias", &trabalhocaminhao::carrocerias).minCount(1);
    s.shared("trabalhoatual", &trabalhocaminhao::trabalhoatual, 0);
    s.field("mostrartipodecargas", &trabalhocaminhao::mostrartipodecargas);
    s.field("tipodecargas", &trabalhocaminhao::tipodecargas).minCount(1);
    s.shared("condicaocarretinhatrabalho", &trabalhocaminhao::condicaocarretinhatrabalho, 0);
    s.field("quantidadetrabalho", &trabalhocaminhao::quantidadetrabalho);
    s.field("SOMS", &trabalhocaminhao::SOMS);
    s.call("buscartrabalho", &trabalhocaminhao::buscartrabalho);
    s.call("cancelarfrete", &trabalhocaminhao::cancelarfrete);
}

void trabalhocaminhao::start() { wireButtons("trabalhocaminhao"); }

void trabalhocaminhao::buscartrabalho() {
    // quantidadetrabalho is a described field, so tipodecargas and carrocerias need an entry for
    // each job it allows; at() throws otherwise.
    drawJob(trabalhoatual, quantidadetrabalho);
    mostrartipodecargas->text = tipodecargas.at(static_cast<size_t>(trabalhoatual));
}

void trabalhocaminhao::trabalhar() { accept(trabalhoatual, condicaocarretinhatrabalho); }

void trabalhocaminhao::levardestino() {
    load(trabalhoatual, carrocerias.at(static_cast<size_t>(trabalhoatual)).get());
    SOMS->setActive(false);
}

void trabalhocaminhao::finalizarfrete() {
    finish(trabalhoatual, carrocerias.at(static_cast<size_t>(trabalhoatual)).get(), condicaocarretinhatrabalho);
    SOMS->setActive(true);
}

void trabalhocaminhao::cancelarfrete() {
    // With no job accepted there is nothing to undo, and SOMS is left as it is.
    if (!condicaocarretinhatrabalho) return;
    cancel(trabalhoatual, carrocerias.at(static_cast<size_t>(trabalhoatual)).get(), condicaocarretinhatrabalho);
    SOMS->setActive(true);
}

}  // namespace av
