/*
 * Hitches a trailer to the car in use, steps through its cargo and swaps the driving view for the
 * workshop view. The button operations switch objects at once, picking the car's entry from each
 * per-car array, while update keeps the workshop's own cargo display and the hitch cube in step
 * every frame. Both sides share indexcargas, and Engatar and desengatar set the static flag that
 * tells other code whether the trailer is on.
 */
#include "customisation/Carretinhaengateeoficina.hpp"

#include "garage/SelectionCar.hpp"
#include "jobs/Trabalho.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

namespace {
// The car in use as an index into the per-car arrays; -1 (no car yet) is out of every array.
size_t carro() { return static_cast<size_t>(SelectionCar::carroatual); }
}  // namespace

void Carretinhaengateeoficina::describe(Schema<Carretinhaengateeoficina>& s) {
    s.field("Cargas", &Carretinhaengateeoficina::Cargas);
    s.field("Cameraoficina", &Carretinhaengateeoficina::Cameraoficina);
    s.field("carretinhaloja", &Carretinhaengateeoficina::carretinhaloja);
    s.field("canvascustomizar", &Carretinhaengateeoficina::canvascustomizar);
    s.field("cuboreceberengate", &Carretinhaengateeoficina::cuboreceberengate);
    // The flag is a static member with one value for all instances, so it goes through shared and
    // not field.
    s.shared("condicaocarretinhapasseio", &Carretinhaengateeoficina::condicaocarretinhapasseio, 0);
    s.field("indexcargas", &Carretinhaengateeoficina::indexcargas);
    s.field("quantidadecargas", &Carretinhaengateeoficina::quantidadecargas);
    s.field("carretinhas", &Carretinhaengateeoficina::carretinhas);
    s.field("cargas0", &Carretinhaengateeoficina::cargas0);
    s.field("cargas1", &Carretinhaengateeoficina::cargas1);
    s.field("cargas2", &Carretinhaengateeoficina::cargas2);
    s.field("cargas3", &Carretinhaengateeoficina::cargas3);
    s.field("CamerasVeiculo", &Carretinhaengateeoficina::CamerasVeiculo);
    s.field("CanvasVeiculo", &Carretinhaengateeoficina::CanvasVeiculo);
    s.call("Proximo", &Carretinhaengateeoficina::Proximo);
    s.call("Anterior", &Carretinhaengateeoficina::Anterior);
    s.call("Engatar", &Carretinhaengateeoficina::Engatar);
    s.call("desengatar", &Carretinhaengateeoficina::desengatar);
    s.call("Customizar", &Carretinhaengateeoficina::Customizar);
    s.call("sairCustomizar", &Carretinhaengateeoficina::sairCustomizar);
}

// For indexcargas 0 to 3 one cargo is on and three are off; a larger index turns all four off.
// With no car, -1 becomes a huge size_t and the first at() throws before anything is switched.
void Carretinhaengateeoficina::mostrarCargaNoCarro() {
    const size_t c = carro();
    cargas0.at(c)->setActive(indexcargas == 0);
    cargas1.at(c)->setActive(indexcargas == 1);
    cargas2.at(c)->setActive(indexcargas == 2);
    cargas3.at(c)->setActive(indexcargas == 3);
}

// Stops at the last cargo without wrapping: with quantidadecargas 4, index 3 stays 3. A count of 0
// gives a limit of -1, so index 0 never moves.
void Carretinhaengateeoficina::Proximo() {
    if (indexcargas < quantidadecargas - 1) indexcargas++;
    mostrarCargaNoCarro();
}

void Carretinhaengateeoficina::Anterior() {
    if (indexcargas >= 1) indexcargas--;
    mostrarCargaNoCarro();
}

// The cargo step goes first because it checks the car index: with no car it throws before the
// shop's trailer is hidden or the flag is raised.
void Carretinhaengateeoficina::Engatar() {
    mostrarCargaNoCarro();
    carretinhaloja->setActive(false);
    carretinhas.at(carro())->setActive(true);
    condicaocarretinhapasseio = true;
}

// indexcargas is left as it was, so hitching again brings back the same cargo.
void Carretinhaengateeoficina::desengatar() {
    const size_t c = carro();
    carretinhaloja->setActive(true);
    carretinhas.at(c)->setActive(false);
    condicaocarretinhapasseio = false;
    cargas0.at(c)->setActive(false);
    cargas1.at(c)->setActive(false);
    cargas2.at(c)->setActive(false);
    cargas3.at(c)->setActive(false);
}

// The car's entries are looked up before the workshop view comes on, so a car index outside
// CanvasVeiculo throws with the driving view untouched.
void Carretinhaengateeoficina::Customizar() {
    const size_t c = carro();
    CanvasVeiculo.at(c)->setActive(false);
    CamerasVeiculo.at(c)->setActive(false);
    canvascustomizar->setActive(true);
    Cameraoficina->setActive(true);
}

// The car is read again here, so carroatual must not change while the workshop view is open, or
// another car's canvas and camera would come on.
void Carretinhaengateeoficina::sairCustomizar() {
    const size_t c = carro();
    CanvasVeiculo.at(c)->setActive(true);
    CamerasVeiculo.at(c)->setActive(true);
    canvascustomizar->setActive(false);
    Cameraoficina->setActive(false);
}

void Carretinhaengateeoficina::update() {
    cuboreceberengate->setActive(!Trabalho::condicaocarretinhatrabalho);
    // The comparison is done as int, so a negative index matches no entry and hides every cargo.
    for (size_t i = 0; i < Cargas.size(); ++i) Cargas[i]->setActive(static_cast<int>(i) == indexcargas);
}

}  // namespace av
