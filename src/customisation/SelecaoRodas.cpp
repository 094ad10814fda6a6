/*
 * Steps the wheel model held in DataGame and dresses the car to match. The buttons, wired in
 * start, only change the counters; update then rebuilds the visible wheels and both texts from
 * them every frame.
 */
#include "customisation/SelecaoRodas.hpp"

#include "customisation/ButtonOn.hpp"
#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "state/DataGame.hpp"

namespace av {

void SelecaoRodas::describe(Schema<SelecaoRodas>& s) {
    // Fourteen models need 4 * 14 = 56 wheels and 14 prices.
    s.field("Rodas", &SelecaoRodas::Rodas).minCount(4 * (kUltimoModelo + 1));
    s.field("valoresrodas", &SelecaoRodas::valoresrodas).minCount(kUltimoModelo + 1);
    s.field("mostrarvalorrodas", &SelecaoRodas::mostrarvalorrodas);
    s.field("modelorodas", &SelecaoRodas::modelorodas);
    s.field("rodaatual", &SelecaoRodas::rodaatual);
    s.field("BotaoProximo", &SelecaoRodas::BotaoProximo);
    s.field("BotaoAnterior", &SelecaoRodas::BotaoAnterior);
    s.call("Proximo", &SelecaoRodas::Proximo);
    s.call("Anterior", &SelecaoRodas::Anterior);
}

void SelecaoRodas::start() {
    buttonOn(BotaoProximo).addListener([this] { Proximo(); }, "SelecaoRodas", "Proximo");
    buttonOn(BotaoAnterior).addListener([this] { Anterior(); }, "SelecaoRodas", "Anterior");
}

// The two counters are limited separately and may differ: RodasIndex 13 with rodaatual 5 becomes
// 13 and 6. RodasIndex picks the wheels and price, rodaatual is only the number displayed.
void SelecaoRodas::Proximo() {
    if (DataGame::RodasIndex <= kUltimoModelo - 1) DataGame::RodasIndex++;
    if (rodaatual <= kUltimoModelo - 1) rodaatual++;
}

void SelecaoRodas::Anterior() {
    if (DataGame::RodasIndex >= 1) DataGame::RodasIndex--;
    if (rodaatual >= 1) rodaatual--;
}

void SelecaoRodas::update() {
    const int k = DataGame::RodasIndex;
    modelorodas->text = Formatter::integer(rodaatual);
    // Everything is hidden first so that the previous model's wheels do not stay on beside the new
    // ones.
    for (const auto& roda : Rodas) roda->setActive(false);
    // Wide arithmetic: the record may hold any stored number, and a bad one only stops here.
    const long long primeira = 4LL * k;
    // Model 3 shows entries 12 to 15. A model of -1 starts at -4, which turns into a huge size_t,
    // and at() throws.
    for (long long i = primeira; i < primeira + 4; ++i) Rodas.at(static_cast<size_t>(i))->setActive(true);
    mostrarvalorrodas->text = engine().formatter().number(valoresrodas.at(static_cast<size_t>(k)));
}

}  // namespace av
