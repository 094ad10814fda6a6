#pragma once
#include "customisation/ButtonOn.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/ui/Button.hpp"

namespace av {

// What the workshop's shops (wheels, sound) share: the workshop panel they switch with their
// own, the "not enough money" notice and the six buttons, each answered by the shop's operation
// of the same role: Proximo, Anterior, coomprar, saiir, entraar and anuncio.
class WorkshopShop : public Component {
public:
    Ref<GameObject> paneloficina;
    Ref<GameObject> DinheiroInsuficiente;
    Ref<GameObject> BotaoProximo;
    Ref<GameObject> BotaoAnterior;
    Ref<Button> comprar;
    Ref<Button> sair;
    Ref<Button> entrar;
    Ref<Button> btnsimanuncio;

protected:
    // The shared fields and the six operations, in the order the scene files know them.
    template <class Shop>
    static void describeShop(Schema<Shop>& s) {
        s.field("paneloficina", static_cast<Ref<GameObject> Shop::*>(&Shop::paneloficina));
        s.field("DinheiroInsuficiente", static_cast<Ref<GameObject> Shop::*>(&Shop::DinheiroInsuficiente));
        s.field("BotaoProximo", static_cast<Ref<GameObject> Shop::*>(&Shop::BotaoProximo));
        s.field("BotaoAnterior", static_cast<Ref<GameObject> Shop::*>(&Shop::BotaoAnterior));
        s.field("comprar", static_cast<Ref<Button> Shop::*>(&Shop::comprar));
        s.field("sair", static_cast<Ref<Button> Shop::*>(&Shop::sair));
        s.field("entrar", static_cast<Ref<Button> Shop::*>(&Shop::entrar));
        s.field("btnsimanuncio", static_cast<Ref<Button> Shop::*>(&Shop::btnsimanuncio));
        s.call("Proximo", &Shop::Proximo);
        s.call("Anterior", &Shop::Anterior);
        s.call("coomprar", &Shop::coomprar);
        s.call("anuncio", &Shop::anuncio);
        s.call("saiir", &Shop::saiir);
        s.call("entraar", &Shop::entraar);
    }

    // Each button calls its operation; the listener is named after the shop's type, as the
    // scene's listener lists and the play scripts show it.
    template <class Shop>
    static void wireButtons(Shop& shop, const char* typeName) {
        buttonOn(shop.BotaoProximo).addListener([&shop] { shop.Proximo(); }, typeName, "Proximo");
        buttonOn(shop.BotaoAnterior).addListener([&shop] { shop.Anterior(); }, typeName, "Anterior");
        shop.comprar->addListener([&shop] { shop.coomprar(); }, typeName, "coomprar");
        shop.sair->addListener([&shop] { shop.saiir(); }, typeName, "saiir");
        shop.entrar->addListener([&shop] { shop.entraar(); }, typeName, "entraar");
        shop.btnsimanuncio->addListener([&shop] { shop.anuncio(); }, typeName, "anuncio");
    }
};

}  // namespace av
