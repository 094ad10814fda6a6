/*
 * Lets the player browse sound boxes on one car and keeps the chosen one through a purchase or the
 * advertisement offer. caixassom is the box shown, somatual the model whose number and price are
 * displayed, and somusando the one to fall back on. entraar sets the last two from the first, the
 * step buttons move caixassom and somatual together, and saiir undoes a choice that guardar has
 * not kept.
 */
#include "customisation/oficinasom.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Notice.hpp"
#include "state/DataGame.hpp"

namespace av {

void oficinasom::describe(Schema<oficinasom>& s) {
    s.field("caixas", &oficinasom::caixas);
    s.field("valoressom", &oficinasom::valoressom);
    s.field("mostrarvalorsom", &oficinasom::mostrarvalorsom);
    s.field("modelosom", &oficinasom::modelosom);
    s.field("somatual", &oficinasom::somatual);
    s.field("somusando", &oficinasom::somusando);
    s.field("panelsom", &oficinasom::panelsom);
    describeShop(s);
    s.field("keyveiculo", &oficinasom::keyveiculo);
    s.field("quantidadesom", &oficinasom::quantidadesom);
    s.field("caixassom", &oficinasom::caixassom);
}

void oficinasom::start() {
    wireButtons(*this, "oficinasom");
    caixassom = engine().store().getInt(keyveiculo);
}

void oficinasom::entraar() {
    paneloficina->setActive(false);
    panelsom->setActive(true);
    somatual = caixassom;
    somusando = caixassom;
}

void oficinasom::Proximo() {
    caixas.at(static_cast<size_t>(caixassom))->setActive(true);
    if (caixassom < quantidadesom - 1) caixassom++;
    if (somatual < quantidadesom - 1) somatual++;
    // From box 1 the index becomes 2 and box 1 is hidden. On the last box the index stays and the
    // one before it is hidden again, which changes nothing.
    if (caixassom >= 1) caixas.at(static_cast<size_t>(caixassom - 1))->setActive(false);
}

void oficinasom::Anterior() {
    caixas.at(static_cast<size_t>(caixassom))->setActive(true);
    if (caixassom >= 1) caixassom--;
    if (somatual >= 1) somatual--;
    if (static_cast<size_t>(caixassom + 1) < caixas.size()) caixas[static_cast<size_t>(caixassom + 1)]->setActive(false);
}

// Setting somusando with the stored value makes saiir keep this box and lets update hide the buy
// button.
void oficinasom::guardar() {
    somusando = caixassom;
    engine().store().setInt(keyveiculo, caixassom);
    engine().store().setInt("texturesom", DataGame::indexsomtextura);
}

void oficinasom::coomprar() {
    // The price follows somatual while guardar stores caixassom, so the two must stay equal for
    // the player to get the box that was priced.
    const float preco = valoressom.at(static_cast<size_t>(somatual));
    if (DataGame::Result > preco) {
        DataGame::Result -= preco;
        Notice::post(engine(), "Som comprado: " + engine().formatter().currency(-static_cast<double>(preco)));
        paneloficina->setActive(false);
        panelsom->setActive(true);
        guardar();
    } else {
        DinheiroInsuficiente->setActive(true);
        Notice::post(engine(), "Dinheiro insuficiente: custa " + engine().formatter().currency(static_cast<double>(preco)));
    }
}

void oficinasom::anuncio() {
    DinheiroInsuficiente->setActive(false);
    guardar();
}

void oficinasom::saiir() {
    caixassom = somusando;
    paneloficina->setActive(true);
    panelsom->setActive(false);
}

void oficinasom::update() {
    comprar->gameObject().setActive(caixassom != somusando);
    modelosom->text = Formatter::integer(somatual);
    mostrarvalorsom->text = engine().formatter().number(valoressom.at(static_cast<size_t>(somatual)));
    showOnly(caixas, caixassom);
}

}  // namespace av
