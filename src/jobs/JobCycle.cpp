/*
 * Runs the steps of a paid haul: drawJob picks an index, accept swaps the job marker for the
 * pick-up one, load swaps that for the delivery one, and finish pays and brings the job marker
 * back. One index reads all the parallel lists, so the caller must pass the same one from accept
 * until finish or cancel.
 */
#include "jobs/JobCycle.hpp"

#include "jobs/JobSteps.hpp"
#include "platform/app/Engine.hpp"
#include "platform/ui/Notice.hpp"
#include "state/DataGame.hpp"

namespace av {

// The lambdas call virtual steps, so each button runs the derived job type's version. They capture
// this, so the component must outlive its listeners.
void JobCycle::wireButtons(const char* type) {
    irtrabalhar->addListener([this] { trabalhar(); }, type, "trabalhar");
    pegarcarga->addListener([this] { levardestino(); }, type, "levardestino");
    finalizarentrega->addListener([this] { finalizarfrete(); }, type, "finalizarfrete");
}

void JobCycle::drawJob(int& job, int count) {
    job = engine().random().range(0, count);
    // at() throws if a list is shorter than count, and by then job already holds the new index.
    const auto i = static_cast<size_t>(job);
    localdoscriptpegar->setPosition(localbuscarcarga.at(i)->position());
    mostrarbuscarcarga->text = ondevaibuscar.at(i);
    mostrarlevarcarga->text = ondevailevar.at(i);
    mostrarvalor->text = std::to_string(valoresfretes.at(i));
}

void JobCycle::accept(int job, bool& underWay) {
    const auto i = static_cast<size_t>(job);
    // Both markers are placed now, but the delivery one is not shown until load.
    cuboengatar->transform().setPosition(localbuscarcarga.at(i)->position());
    cubocompletarentrega->transform().setPosition(localentregarcarga.at(i)->position());
    cuboentrarempregos->setActive(false);
    cuboengatar->setActive(true);
    underWay = true;
    Notice::post(engine(), "Trabalho aceito: buscar em " + ondevaibuscar.at(i) + ", frete " +
                               engine().formatter().currency(static_cast<double>(valoresfretes.at(i))));
}

void JobCycle::load(int job, GameObject& carried) {
    const auto i = static_cast<size_t>(job);
    colocarNoLugar(CARRO, localbuscarcarga.at(i));
    localdoscriptlevar->setPosition(localentregarcarga.at(i)->position());
    carried.setActive(true);
    cargas.at(i)->setActive(true);
    cuboengatar->setActive(false);
    cubocompletarentrega->setActive(true);
    Notice::post(engine(), "Carga no engate: leve a " + ondevailevar.at(i));
}

void JobCycle::finish(int job, GameObject& carried, bool& underWay) {
    const auto i = static_cast<size_t>(job);
    cuboentrarempregos->setActive(true);
    carried.setActive(false);
    cargas.at(i)->setActive(false);
    DataGame::Result += static_cast<float>(valoresfretes.at(i));
    Notice::post(engine(), "Entrega paga: +" + engine().formatter().currency(static_cast<double>(valoresfretes.at(i))));
    cubocompletarentrega->setActive(false);
    underWay = false;
}

void JobCycle::cancel(int job, GameObject& carried, bool& underWay) {
    // With nothing under way, job need not be a valid index, so returning first keeps it away from
    // at() and posts no notice.
    if (!underWay) return;
    cuboengatar->setActive(false);
    cubocompletarentrega->setActive(false);
    carried.setActive(false);
    cargas.at(static_cast<size_t>(job))->setActive(false);
    cuboentrarempregos->setActive(true);
    underWay = false;
    Notice::post(engine(), "Frete cancelado");
}

}  // namespace av
