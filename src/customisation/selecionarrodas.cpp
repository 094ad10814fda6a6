/*
 * Browses wheel models directly on the car by changing DataGame::RodasIndex, the shared index of
 * the wheels shown. entraar copies that index into rodaatual, which drives the number and price,
 * and into rodausando, which saiir restores. Buying or taking the offer moves rodausando to the
 * model shown and stores it. On each update the four wheel positions are matched to the shared
 * index again, so they follow changes made outside the shop too.
 */
#include "customisation/selecionarrodas.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Notice.hpp"
#include "state/DataGame.hpp"

namespace av {

void selecionarrodas::describe(Schema<selecionarrodas>& s) {
    // Fourteen entries: the free picker of the garage can also leave model 13 in the record.
    constexpr size_t kModelos = 14;
    s.field("direitafrente", &selecionarrodas::direitafrente).minCount(kModelos);
    s.field("esquerdafrente", &selecionarrodas::esquerdafrente).minCount(kModelos);
    s.field("direitatras", &selecionarrodas::direitatras).minCount(kModelos);
    s.field("esquerdatras", &selecionarrodas::esquerdatras).minCount(kModelos);
    s.field("valoresrodas", &selecionarrodas::valoresrodas).minCount(kModelos);
    s.field("mostrarvalorrodas", &selecionarrodas::mostrarvalorrodas);
    s.field("modelorodas", &selecionarrodas::modelorodas);
    s.field("rodaatual", &selecionarrodas::rodaatual);
    s.field("rodausando", &selecionarrodas::rodausando);
    s.field("panelrodas", &selecionarrodas::panelrodas);
    describeShop(s);
}

void selecionarrodas::start() {
    wireButtons(*this, "selecionarrodas");
}

void selecionarrodas::mostrarModelo(int modelo, bool visivel) {
    const auto i = static_cast<size_t>(modelo);
    direitafrente.at(i)->setActive(visivel);
    esquerdafrente.at(i)->setActive(visivel);
    direitatras.at(i)->setActive(visivel);
    esquerdatras.at(i)->setActive(visivel);
}

void selecionarrodas::entraar() {
    paneloficina->setActive(false);
    panelrodas->setActive(true);
    rodaatual = DataGame::RodasIndex;
    rodausando = DataGame::RodasIndex;
}

void selecionarrodas::Proximo() {
    mostrarModelo(DataGame::RodasIndex, true);
    // The step stops at 12, the last model sold here. A record that already holds 13 stays at 13,
    // since neither condition lets it grow.
    if (DataGame::RodasIndex <= kUltimoModelo - 1) DataGame::RodasIndex++;
    if (rodaatual <= kUltimoModelo - 1) rodaatual++;
    // After the step the index is at least 1 when it began at 0 or above, so the subtraction gives
    // a valid model: from 0 it becomes 1 and model 0 is hidden.
    mostrarModelo(DataGame::RodasIndex - 1, false);
}

void selecionarrodas::Anterior() {
    mostrarModelo(DataGame::RodasIndex, true);
    if (DataGame::RodasIndex >= 1) DataGame::RodasIndex--;
    if (rodaatual >= 1) rodaatual--;
    // From model 5 the index becomes 4 and deixado is 5, the model just left. At model 0 the index
    // does not move and deixado is 1, which is why its place in each list is checked first.
    const int deixado = DataGame::RodasIndex + 1;
    for (auto* posicao : {&direitafrente, &esquerdafrente, &direitatras, &esquerdatras})
        if (static_cast<size_t>(deixado) < posicao->size()) (*posicao)[static_cast<size_t>(deixado)]->setActive(false);
}

void selecionarrodas::coomprar() {
    const float preco = valoresrodas.at(static_cast<size_t>(rodaatual));
    // The balance must exceed the price: with a price of 500, a balance of 500 is refused and 501
    // leaves 1.
    if (DataGame::Result > preco) {
        DataGame::Result -= preco;
        Notice::post(engine(), "Rodas compradas: " + engine().formatter().currency(-static_cast<double>(preco)));
        paneloficina->setActive(false);
        panelrodas->setActive(true);
        rodausando = DataGame::RodasIndex;
        engine().store().setInt("WheelTransform", DataGame::RodasIndex);
    } else {
        DinheiroInsuficiente->setActive(true);
        Notice::post(engine(), "Dinheiro insuficiente: custa " + engine().formatter().currency(static_cast<double>(preco)));
    }
}

void selecionarrodas::anuncio() {
    DinheiroInsuficiente->setActive(false);
    rodausando = DataGame::RodasIndex;
    engine().store().setInt("WheelTransform", DataGame::RodasIndex);
}

void selecionarrodas::saiir() {
    // The shared index was changed while browsing, so it has to be put back here or the car would
    // leave wearing wheels that were not taken.
    DataGame::RodasIndex = rodausando;
    paneloficina->setActive(true);
    panelrodas->setActive(false);
}

void selecionarrodas::update() {
    const int k = DataGame::RodasIndex;
    comprar->gameObject().setActive(k != rodausando);
    modelorodas->text = Formatter::integer(rodaatual);
    mostrarvalorrodas->text = engine().formatter().number(valoresrodas.at(static_cast<size_t>(rodaatual)));
    showOnly(direitafrente, k);
    showOnly(esquerdatras, k);
    showOnly(direitatras, k);
    showOnly(esquerdafrente, k);
}

}  // namespace av
