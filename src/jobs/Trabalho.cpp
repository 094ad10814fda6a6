#include "jobs/Trabalho.hpp"

#include "customisation/Carretinhaengateeoficina.hpp"
#include "jobs/JobSteps.hpp"
#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Notice.hpp"
#include "state/DataGame.hpp"

namespace av {

void Trabalho::describe(Schema<Trabalho>& s) {
    s.field("localbuscarcarga", &Trabalho::localbuscarcarga).minCount(kTrabalhos);
    s.field("localentregarcarga", &Trabalho::localentregarcarga).minCount(kTrabalhos);
    s.field("localdoscriptpegar", &Trabalho::localdoscriptpegar);
    s.field("localdoscriptlevar", &Trabalho::localdoscriptlevar);
    s.field("carretinha", &Trabalho::carretinha);
    s.field("cargas", &Trabalho::cargas).minCount(kTrabalhos);
    s.shared("trabalhoatual", &Trabalho::trabalhoatual, 0);
    s.field("irtrabalhar", &Trabalho::irtrabalhar);
    s.field("pegarcarga", &Trabalho::pegarcarga);
    s.field("finalizarentrega", &Trabalho::finalizarentrega);
    s.field("mostrarbuscarcarga", &Trabalho::mostrarbuscarcarga);
    s.field("mostrarlevarcarga", &Trabalho::mostrarlevarcarga);
    s.field("mostrarvalor", &Trabalho::mostrarvalor);
    s.field("ondevaibuscar", &Trabalho::ondevaibuscar).minCount(kTrabalhos);
    s.field("ondevailevar", &Trabalho::ondevailevar).minCount(kTrabalhos);
    s.field("valoresfretes", &Trabalho::valoresfretes).minCount(kTrabalhos);
    s.field("cuboentrarempregos", &Trabalho::cuboentrarempregos);
    s.field("cubocompletarentrega", &Trabalho::cubocompletarentrega);
    s.field("cuboengatar", &Trabalho::cuboengatar);
    s.field("CARRO", &Trabalho::CARRO);
    s.shared("condicaocarretinhatrabalho", &Trabalho::condicaocarretinhatrabalho, 0);
    s.call("buscartrabalho", &Trabalho::buscartrabalho);
    s.call("trabalhar", &Trabalho::trabalhar);
    s.call("levardestino", &Trabalho::levardestino);
    s.call("finalizarfrete", &Trabalho::finalizarfrete);
}

void Trabalho::start() {
    // A new player's first visit to town: where the money is earned.
    if (!engine().store().hasKey("DicaCentral")) {
        engine().store().setInt("DicaCentral", 1);
        Notice::post(engine(), "Dica: aqui é a Central de Fretes: toque em \"Buscar trabalho\" para ganhar dinheiro", 10.0f);
    }
    const char* me = "Trabalho";
    irtrabalhar->addListener([this] { trabalhar(); }, me, "trabalhar");
    pegarcarga->addListener([this] { levardestino(); }, me, "levardestino");
    finalizarentrega->addListener([this] { finalizarfrete(); }, me, "finalizarfrete");
}

void Trabalho::buscartrabalho() {
    trabalhoatual = engine().random().range(0, kTrabalhos);
    const auto i = static_cast<size_t>(trabalhoatual);
    localdoscriptpegar->setPosition(localbuscarcarga.at(i)->position());
    mostrarbuscarcarga->text = ondevaibuscar.at(i);
    mostrarlevarcarga->text = ondevailevar.at(i);
    mostrarvalor->text = std::to_string(valoresfretes.at(i));
}

void Trabalho::trabalhar() {
    // The job trailer and the leisure trailer take the same hitch: one at a time.
    if (Carretinhaengateeoficina::condicaocarretinhapasseio) {
        Notice::post(engine(), "Desengate a carretinha na oficina antes de aceitar uma entrega");
        return;
    }
    const auto i = static_cast<size_t>(trabalhoatual);
    cuboengatar->transform().setPosition(localbuscarcarga.at(i)->position());
    cubocompletarentrega->transform().setPosition(localentregarcarga.at(i)->position());
    cuboentrarempregos->setActive(false);
    cuboengatar->setActive(true);
    condicaocarretinhatrabalho = true;
    Notice::post(engine(), "Trabalho aceito: buscar em " + ondevaibuscar.at(i) + ", frete " +
                               engine().formatter().currency(static_cast<double>(valoresfretes.at(i))));
}

void Trabalho::levardestino() {
    const auto i = static_cast<size_t>(trabalhoatual);
    colocarNoLugar(CARRO, localbuscarcarga.at(i));
    localdoscriptlevar->setPosition(localentregarcarga.at(i)->position());
    carretinha->setActive(true);
    cargas.at(i)->setActive(true);
    cuboengatar->setActive(false);
    cubocompletarentrega->setActive(true);
    Notice::post(engine(), "Carga no engate: leve a " + ondevailevar.at(i));
}

void Trabalho::finalizarfrete() {
    const auto i = static_cast<size_t>(trabalhoatual);
    cuboentrarempregos->setActive(true);
    carretinha->setActive(false);
    cargas.at(i)->setActive(false);
    DataGame::Result += static_cast<float>(valoresfretes.at(i));
    Notice::post(engine(), "Entrega paga: +" + engine().formatter().currency(static_cast<double>(valoresfretes.at(i))));
    cubocompletarentrega->setActive(false);
    condicaocarretinhatrabalho = false;
}

void Trabalho::update() {
    // While a job is under way the marker is the job steps' business.
    if (condicaocarretinhatrabalho) return;
    cuboentrarempregos->setActive(!Carretinhaengateeoficina::condicaocarretinhapasseio);
}

}  // namespace av
