/*
 * Steps one shared index up and down with two buttons and, on each update, puts the texture it
 * picks on a single material. The handlers wired in start change only DataGame::indexsomtextura;
 * update reads it back, so a change made elsewhere shows as well. The panel copies the active
 * state of somdatextura.
 */
#include "customisation/mudartexturas.hpp"

#include "platform/app/Formatter.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "state/DataGame.hpp"

namespace av {

void mudartexturas::describe(Schema<mudartexturas>& s) {
    s.field("materialmudar", &mudartexturas::materialmudar);
    s.field("texturas", &mudartexturas::texturas);
    s.field("proximo", &mudartexturas::proximo);
    s.field("anterior", &mudartexturas::anterior);
    s.field("paneltextura", &mudartexturas::paneltextura);
    s.field("somdatextura", &mudartexturas::somdatextura);
    s.field("quantidadetexturas", &mudartexturas::quantidadetexturas);
    s.field("mostrartexturaatual", &mudartexturas::mostrartexturaatual);
    s.call("Proximo", &mudartexturas::Proximo);
    s.call("Anterior", &mudartexturas::Anterior);
}

void mudartexturas::start() {
    proximo->addListener([this] { Proximo(); }, "mudartexturas", "Proximo");
    anterior->addListener([this] { Anterior(); }, "mudartexturas", "Anterior");
}

void mudartexturas::Proximo() {
    if (DataGame::indexsomtextura < quantidadetexturas) DataGame::indexsomtextura++;
}

void mudartexturas::Anterior() {
    if (DataGame::indexsomtextura >= 1) DataGame::indexsomtextura--;
}

void mudartexturas::update() {
    mostrartexturaatual->text = Formatter::integer(DataGame::indexsomtextura);
    paneltextura->setActive(somdatextura->activeSelf());
    // The index comes from shared state and not from this list, so at() throws if it lies outside
    // texturas instead of reading past the end.
    const Ref<Texture>& textura = texturas.at(static_cast<size_t>(DataGame::indexsomtextura));
    materialmudar->setMainTexture(Ref<Texture>(&textura.get()));
}

}  // namespace av
