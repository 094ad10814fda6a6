/*
 * Charges for and carries out a move of its own object to one of eighteen places. The numbered
 * calls all end in ir, which uses one index for both the price and the place, so valores and
 * cubosposicoes must keep the same order.
 */
#include "jobs/guincholocal.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Notice.hpp"
#include "state/DataGame.hpp"

namespace av {

void guincholocal::describe(Schema<guincholocal>& s) {
    s.field("cubosposicoes", &guincholocal::cubosposicoes).minCount(kLocais);
    s.field("locais", &guincholocal::locais);
    s.field("valores", &guincholocal::valores).minCount(kLocais);
    // The position in this table is the number in the call's name: n = 7 binds "destino7" to
    // ops[7]. A missing last entry would still compile and leave a null pointer.
    void (guincholocal::*const ops[kLocais])() = {
        &guincholocal::destino0,  &guincholocal::destino1,  &guincholocal::destino2,  &guincholocal::destino3,
        &guincholocal::destino4,  &guincholocal::destino5,  &guincholocal::destino6,  &guincholocal::destino7,
        &guincholocal::destino8,  &guincholocal::destino9,  &guincholocal::destino10, &guincholocal::destino11,
        &guincholocal::destino12, &guincholocal::destino13, &guincholocal::destino14, &guincholocal::destino15,
        &guincholocal::destino16, &guincholocal::destino17};
    for (int n = 0; n < kLocais; ++n) s.call("destino" + std::to_string(n), ops[n]);
}

void guincholocal::ir(int local) {
    const auto n = static_cast<size_t>(local);
    // at() throws before the balance changes if there is no price for this index.
    DataGame::Result -= static_cast<float>(valores.at(n));
    Notice::post(engine(), "Guincho: " + engine().formatter().currency(-static_cast<double>(valores.at(n))));
    const Transform& lugar = cubosposicoes.at(n).get();
    transform().setPosition(lugar.position());
    transform().setRotation(lugar.rotation());
}

}  // namespace av
