/*
 * Each frame this finds the car body above it, reads the box number stored for that car, leaves
 * that one box visible and puts the selected finish texture on the material.
 */
#include "customisation/CaixaDoCarro.hpp"

#include "customisation/ButtonOn.hpp"
#include "garage/CarBody.hpp"
#include "garage/CarCatalogue.hpp"
#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "state/DataGame.hpp"

namespace av {

void CaixaDoCarro::describe(Schema<CaixaDoCarro>& s) {
    s.field("caixas", &CaixaDoCarro::caixas);
    s.field("acabamento", &CaixaDoCarro::acabamento);
    s.field("texturas", &CaixaDoCarro::texturas);
}

void CaixaDoCarro::update() {
    const CarBody* body = gameObject().getComponentInParent<CarBody>();
    const CarDescription* car = body ? body->description() : nullptr;
    // A missing body, description or box key falls back to box 0, so the first box shows instead
    // of the frame failing.
    showOnly(caixas, car && !car->boxKey.empty() ? engine().store().getInt(car->boxKey) : 0);
    const Ref<Texture>& texture = texturas.at(static_cast<size_t>(DataGame::indexsomtextura));
    acabamento->setMainTexture(Ref<Texture>(&texture.get()));
}

}  // namespace av
