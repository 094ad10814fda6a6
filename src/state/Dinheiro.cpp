/*
 * Shows the balance held in DataGame::Result as currency and, once the record is loaded, stores it
 * under "Dinheiro" on every update. The named charges and rewards all go through mudar, which
 * changes only the static balance, so a later update is what saves it.
 */
#include "state/Dinheiro.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "state/DataGame.hpp"

namespace av {

void Dinheiro::describe(Schema<Dinheiro>& s) {
    s.field("MoneyUI", &Dinheiro::MoneyUI);
    s.call("DINHEIROPOW", &Dinheiro::DINHEIROPOW);
    s.call("VIAGEMpraia", &Dinheiro::VIAGEMpraia);
    s.call("consertareacessorios", &Dinheiro::consertareacessorios);
    s.call("lojadesom", &Dinheiro::lojadesom);
    s.call("oficina", &Dinheiro::oficina);
    s.call("ANUNCIO500", &Dinheiro::ANUNCIO500);
    s.call("suspensao", &Dinheiro::suspensao);
    s.call("GASOLINA", &Dinheiro::GASOLINA);
    s.call("CAPA50", &Dinheiro::CAPA50);
    s.call("GUINCHOTAXI", &Dinheiro::GUINCHOTAXI);
    s.call("PEDAGIO130", &Dinheiro::PEDAGIO130);
}

// There is no lower bound: a charge of 125 on a balance of 100 leaves -25.
void Dinheiro::mudar(float valor) { DataGame::Result += valor; }

void Dinheiro::update() {
    Engine& e = engine();
    MoneyUI->text = e.formatter().currency(DataGame::Result);
    // Before the first load of the process the record is all zeros: saving it would wipe the game.
    if (DataGame::registroCarregado) e.store().setFloat("Dinheiro", DataGame::Result);
    if (e.input().keyDown("e")) DataGame::Result += 10000;
    if (e.input().keyDown("t")) DataGame::Result -= 1000000;
}

}  // namespace av
