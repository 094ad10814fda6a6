#include "jobs/trabalhocaminhao.hpp"

#include "jobs/JobSteps.hpp"
#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Notice.hpp"
#include "state/DataGame.hpp"

namespace av {

void trabalhocaminhao::describe(Schema<trabalhocaminhao>& s) {
    s.field("localbuscarcarga", &trabalhocaminhao::localbuscarcarga).minCount(1);
    s.field("localentregarcarga", &trabalhocaminhao::localentregarcarga).minCount(1);
    s.field("localdoscriptpegar", &trabalhocaminhao::localdoscriptpegar);
    s.field("localdoscriptlevar", &trabalhocaminhao::localdoscriptlevar);
    s.field("carrocerias", &trabalhocaminhao::carrocerias).minCount(1);
    s.field("cargas", &trabalhocaminhao::cargas).minCount(1);
    s.shared("trabalhoatual", &trabalhocaminhao::trabalhoatual, 0);
    s.field("irtrabalhar", &trabalhocaminhao::irtrabalhar);
    s.field("pegarcarga", &trabalhocaminhao::pegarcarga);
    s.field("finalizarentrega", &trabalhocaminhao::finalizarentrega);
    s.field("mostrarbuscarcarga", &trabalhocaminhao::mostrarbuscarcarga);
    s.field("mostrarlevarcarga", &trabalhocaminhao::mostrarlevarcarga);
    s.field("mostrarvalor", &trabalhocaminhao::mostrarvalor);
    s.field("mostrartipodecargas", &trabalhocaminhao::mostrartipodecargas);
    s.field("ondevaibuscar", &trabalhocaminhao::ondevaibuscar).minCount(1);
    s.field("ondevailevar", &trabalhocaminhao::ondevailevar).minCount(1);
    s.field("tipodecargas", &trabalhocaminhao::tipodecargas).minCount(1);
    s.field("valoresfretes", &trabalhocaminhao::valoresfretes).minCount(1);
    s.field("cuboentrarempregos", &trabalhocaminhao::cuboentrarempregos);
    s.field("cubocompletarentrega", &trabalhocaminhao::cubocompletarentrega);
    s.field("cuboengatar", &trabalhocaminhao::cuboengatar);
    s.field("CARRO", &trabalhocaminhao::CARRO);
    s.shared("condicaocarretinhatrabalho", &trabalhocaminhao::condicaocarretinhatrabalho, 0);
    s.field("quantidadetrabalho", &trabalhocaminhao::quantidadetrabalho);
    s.field("SOMS", &trabalhocaminhao::SOMS);
    s.call("buscartrabalho", &trabalhocaminhao::buscartrabalho);
    s.call("trabalhar", &trabalhocaminhao::trabalhar);
    s.call("levardestino", &trabalhocaminhao::levardestino);
    s.call("finalizarfrete", &trabalhocaminhao::finalizarfrete);
}

void trabalhocaminhao::start() {
    const char* me = "trabalhocaminhao";
    irtrabalhar->addListener([this] { trabalhar(); }, me, "trabalhar");
    pegarcarga->addListener([this] { levardestino(); }, me, "levardestino");
    finalizarentrega->addListener([this] { finalizarfrete(); }, me, "finalizarfrete");
}

void trabalhocaminhao::buscartrabalho() {
    trabalhoatual = engine().random().range(0, quantidadetrabalho);
    const auto i = static_cast<size_t>(trabalhoatual);
    localdoscriptpegar->setPosition(localbuscarcarga.at(i)->position());
    mostrarbuscarcarga->text = ondevaibuscar.at(i);
    mostrarlevarcarga->text = ondevailevar.at(i);
    mostrarvalor->text = std::to_string(valoresfretes.at(i));
    mostrartipodecargas->text = tipodecargas.at(i);
}

void trabalhocaminhao::trabalhar() {
    const auto i = static_cast<size_t>(trabalhoatual);
    cuboengatar->transform().setPosition(localbuscarcarga.at(i)->position());
    cubocompletarentrega->transform().setPosition(localentregarcarga.at(i)->position());
    cuboentrarempregos->setActive(false);
    cuboengatar->setActive(true);
    condicaocarretinhatrabalho = true;
    Notice::post(engine(), "Trabalho aceito: buscar em " + ondevaibuscar.at(i) + ", frete " +
                               engine().formatter().currency(static_cast<double>(valoresfretes.at(i))));
}

void trabalhocaminhao::levardestino() {
    const auto i = static_cast<size_t>(trabalhoatual);
    colocarNoLugar(CARRO, localbuscarcarga.at(i));
    localdoscriptlevar->setPosition(localentregarcarga.at(i)->position());
    carrocerias.at(i)->setActive(true);
    cargas.at(i)->setActive(true);
    cuboengatar->setActive(false);
    cubocompletarentrega->setActive(true);
    Notice::post(engine(), "Carga no engate: leve a " + ondevailevar.at(i));
    SOMS->setActive(false);
}

void trabalhocaminhao::finalizarfrete() {
    const auto i = static_cast<size_t>(trabalhoatual);
    cuboentrarempregos->setActive(true);
    carrocerias.at(i)->setActive(false);
    cargas.at(i)->setActive(false);
    DataGame::Result += static_cast<float>(valoresfretes.at(i));
    Notice::post(engine(), "Entrega paga: +" + engine().formatter().currency(static_cast<double>(valoresfretes.at(i))));
    cubocompletarentrega->setActive(false);
    condicaocarretinhatrabalho = false;
    SOMS->setActive(true);
}

}  // namespace av
