/*
 * Runs a clothes shop in which mannequin pieces and two texture indexes decide what the character
 * wears. On start the stored choices are loaded and applied to the mannequins; from then on update
 * reads the mannequins every frame, copies their state to the character and to the four flags, and
 * puts the chosen shirt and shorts textures on their materials. Nothing is stored until sair
 * writes all six values.
 */
#include "customisation/lojaroupa.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

namespace {

// A stored piece is shown when it is 1 and hidden otherwise. Without a stored value the
// piece keeps what the scene gives it. (Keeping the scene's look for a stored 0 as well would
// bring back, at every visit, a piece the player took off and saved.)
void mostrarGuardado(SettingsStore& store, const char* chave, int valor, GameObject& peca) {
    // valor alone cannot tell a stored 0 from a key never written, hence the hasKey test.
    if (valor == 1) peca.setActive(true);
    else if (store.hasKey(chave)) peca.setActive(false);
}

// The mannequin piece is the master, and both the flag and the character follow it. activeSelf
// reads the piece's own switch, so hiding a parent of the mannequin does not take the piece off.
// Only the first entry of the character's list is switched.
void espelhar(const Ref<GameObject>& manequim, int& usado, const std::vector<Ref<GameObject>>& personagem) {
    const bool vestido = manequim->activeSelf();
    usado = vestido ? 1 : 0;
    personagem.at(0)->setActive(vestido);
}

// The index may come straight from the store; one outside the list makes at() throw before the
// material is changed.
void vestir(Material& material, const std::vector<Ref<Texture>>& texturas, int indice) {
    const Ref<Texture>& textura = texturas.at(static_cast<size_t>(indice));
    material.setMainTexture(Ref<Texture>(&textura.get()));
}

}  // namespace

void lojaroupa::describe(Schema<lojaroupa>& s) {
    s.field("penteadomanequim", &lojaroupa::penteadomanequim);
    s.field("barbamanequim", &lojaroupa::barbamanequim);
    s.field("bigodemanequim", &lojaroupa::bigodemanequim);
    s.field("oculosmanequim", &lojaroupa::oculosmanequim);
    // At least one entry is required in these four lists because espelhar switches entry 0 every
    // frame.
    s.field("Barbas", &lojaroupa::Barbas).minCount(1);
    s.field("bigodes", &lojaroupa::bigodes).minCount(1);
    s.field("penteado", &lojaroupa::penteado).minCount(1);
    s.field("oculos", &lojaroupa::oculos).minCount(1);
    s.field("barba1", &lojaroupa::barba1);
    s.field("bigode1", &lojaroupa::bigode1);
    s.field("penteado1", &lojaroupa::penteado1);
    s.field("oculos1", &lojaroupa::oculos1);
    s.field("indexshort", &lojaroupa::indexshort);
    s.field("materialshort", &lojaroupa::materialshort);
    s.field("texturasshort", &lojaroupa::texturasshort);
    s.field("quantidadetexturashort", &lojaroupa::quantidadetexturashort);
    s.field("indexcamisa", &lojaroupa::indexcamisa);
    s.field("materialcamisa", &lojaroupa::materialcamisa);
    s.field("texturascamisa", &lojaroupa::texturascamisa);
    s.field("quantidadedetexturacamisa", &lojaroupa::quantidadedetexturacamisa);
    s.call("proximoshort", &lojaroupa::proximoshort);
    s.call("anteriorshort", &lojaroupa::anteriorshort);
    s.call("proximocamisa", &lojaroupa::proximocamisa);
    s.call("anteriorcamisa", &lojaroupa::anteriorcamisa);
    s.call("sair", &lojaroupa::sair);
}

// This has to run before the first update, which overwrites the four flags from the mannequins.
// Were the mannequins not set from the store first, the scene's look would replace the stored
// choice at the next sair.
void lojaroupa::start() {
    SettingsStore& store = engine().store();
    indexshort = store.getInt("shortperson");
    indexcamisa = store.getInt("camisaperson");
    barba1 = store.getInt("barbaperson");
    penteado1 = store.getInt("penteadoperson");
    oculos1 = store.getInt("oculosperson");
    bigode1 = store.getInt("bigodeperson");
    mostrarGuardado(store, "bigodeperson", bigode1, bigodemanequim.get());
    mostrarGuardado(store, "oculosperson", oculos1, oculosmanequim.get());
    mostrarGuardado(store, "barbaperson", barba1, barbamanequim.get());
    mostrarGuardado(store, "penteadoperson", penteado1, penteadomanequim.get());
}

// Stops at the last texture: with a quantity of 3 the index goes no higher than 2. The quantity is
// a field of its own, so it must not exceed the size of texturasshort, or vestir throws at the
// next update.
void lojaroupa::proximoshort() {
    if (indexshort < quantidadetexturashort - 1) indexshort++;
}
void lojaroupa::anteriorshort() {
    if (indexshort >= 1) indexshort--;
}
// The same limit applies here, between quantidadedetexturacamisa and texturascamisa.
void lojaroupa::proximocamisa() {
    if (indexcamisa < quantidadedetexturacamisa - 1) indexcamisa++;
}
void lojaroupa::anteriorcamisa() {
    if (indexcamisa >= 1) indexcamisa--;
}

// The textures come first, so an index outside its list stops the frame before any piece is
// mirrored.
void lojaroupa::update() {
    vestir(materialcamisa.get(), texturascamisa, indexcamisa);
    vestir(materialshort.get(), texturasshort, indexshort);
    espelhar(penteadomanequim, penteado1, penteado);
    espelhar(barbamanequim, barba1, Barbas);
    espelhar(bigodemanequim, bigode1, bigodes);
    espelhar(oculosmanequim, oculos1, oculos);
}

// The four flags are saved as the last update left them, so a mannequin piece switched after that
// update is not yet in what is stored.
void lojaroupa::sair() {
    SettingsStore& store = engine().store();
    store.setInt("camisaperson", indexcamisa);
    store.setInt("shortperson", indexshort);
    store.setInt("bigodeperson", bigode1);
    store.setInt("oculosperson", oculos1);
    store.setInt("barbaperson", barba1);
    store.setInt("penteadoperson", penteado1);
}

}  // namespace av
