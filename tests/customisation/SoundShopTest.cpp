// The sound system shop: one per car, each with its own key, and the finish stored with a box.
#include "CustomisationFixture.hpp"
#include "customisation/oficinasom.hpp"

namespace av::test {
namespace {

// One car's shop with its own panel, notice and buttons; the workshop panel is shared.
struct Loja {
    oficinasom* som;
    GameObject *painel, *aviso;
    Button *proximo, *anterior, *comprar, *sair, *entrar, *simAnuncio;
};

// Every test builds its shops through loja() and then runs frames(). The shops share the workshop
// panel, the money and the finish index in DataGame, and the store; what keeps the cars apart is
// the key given to each shop.
class SoundShopTest : public CustomisationTest {
protected:
    // The workshop panel has to exist before loja() is called, because each shop's enter button is
    // placed under it.
    SoundShopTest() { oficina = &make("PainelOficina"); }

    // Builds a whole shop for one car. The car's name is added to each object name so that two
    // shops can stand in one scene, and modelos sets the number of boxes, the prices and the scene
    // count together, so they agree unless a test changes one.
    Loja loja(const std::string& carro, const std::string& chave, int modelos = 5) {
        Loja l;
        l.som = &make("LojaSom" + carro).addComponent<oficinasom>();
        l.som->caixas = objects("caixa" + carro + "_", modelos);
        // Box m costs 500 * (m + 1): box 0 costs 500, box 1 costs 1000, box 3 costs 2000. The
        // amounts expected in the tests follow from this.
        for (int m = 0; m < modelos; ++m) l.som->valoressom.push_back(500.0f * (m + 1));
        l.som->mostrarvalorsom = &label("Valor" + carro);
        l.som->modelosom = &label("Modelo" + carro);
        // The panel and the notice start hidden, so finding one active later shows that the shop
        // opened it.
        l.painel = &make("PainelSom" + carro, nullptr, false);
        l.aviso = &make("Aviso" + carro, nullptr, false);
        l.som->panelsom = l.painel->ref();
        l.som->paneloficina = oficina->ref();
        l.som->DinheiroInsuficiente = l.aviso->ref();
        l.proximo = &button("Proximo" + carro, l.painel);
        l.anterior = &button("Anterior" + carro, l.painel);
        l.comprar = &button("Comprar" + carro, l.painel);
        l.sair = &button("Sair" + carro, l.painel);
        l.entrar = &button("Entrar" + carro, oficina);
        l.simAnuncio = &button("SimAnuncio" + carro, l.aviso);
        l.som->BotaoProximo = l.proximo->gameObject().ref();
        l.som->BotaoAnterior = l.anterior->gameObject().ref();
        l.som->comprar = l.comprar;
        l.som->sair = l.sair;
        l.som->entrar = l.entrar;
        l.som->btnsimanuncio = l.simAnuncio;
        l.som->keyveiculo = chave;
        // A count here, so the last index is one less: 5 lets the buttons reach box 4. The finish
        // selector's quantidadetexturas is a highest index instead.
        l.som->quantidadesom = modelos;
        return l;
    }

    GameObject* oficina;
};

TEST_F(SoundShopTest, TheStoredBoxIsOnTheCarFromTheStart) {
    // Stored before the shop exists and before the first frame, since the box must be on the car
    // without anyone entering the shop.
    store().setInt("somcarro1", 3);
    Loja a = loja("1", "somcarro1");
    Loja b = loja("2", "somcarro2");
    frames();
    EXPECT_EQ(shown(a.som->caixas), std::vector<int>{3});
    EXPECT_EQ(shown(b.som->caixas), std::vector<int>{0}) << "an absent key is box 0";
    press(*a.entrar);
    EXPECT_EQ(a.som->somatual, 3);
    EXPECT_EQ(a.som->somusando, 3);
    EXPECT_EQ(a.som->modelosom->text, "3");
    EXPECT_EQ(a.som->mostrarvalorsom->text, "2000");
    // The box shown is the one in use, so there is nothing to buy and the button is hidden.
    EXPECT_FALSE(a.comprar->gameObject().activeSelf());
}

TEST_F(SoundShopTest, BrowsingStopsAtTheSceneCount) {
    struct Case {
        int start;
        bool next;
        int presses;
        int index;
    };
    // The third case goes 3, 4, 4, 4, 4 and the fourth 2, 1. The first two start on a bound and
    // must not move.
    const Case cases[] = {{4, true, 1, 4}, {0, false, 1, 0}, {2, true, 5, 4}, {3, false, 2, 1}};
    Loja l = loja("1", "somcarro1");
    frames();
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.start));
        // The index is set directly while the shop is closed; entering then copies it to somatual,
        // so both start the case equal.
        l.som->caixassom = c.start;
        press(*l.entrar);
        for (int i = 0; i < c.presses; ++i) press(c.next ? *l.proximo : *l.anterior);
        EXPECT_EQ(l.som->caixassom, c.index);
        EXPECT_EQ(l.som->somatual, c.index);
        EXPECT_EQ(shown(l.som->caixas), std::vector<int>{c.index});
        // Leaving closes the shop, so the next case enters it afresh instead of going on from an
        // open panel.
        press(*l.sair);
    }
    // The count is the scene's, not the number of boxes on the car.
    l.som->quantidadesom = 3;
    l.som->caixassom = 0;
    press(*l.entrar);
    for (int i = 0; i < 5; ++i) press(*l.proximo);
    // Five boxes are still on the car, yet the presses go 1, 2 and then stay: the bound is
    // quantidadesom - 1.
    EXPECT_EQ(l.som->caixassom, 2);
    EXPECT_EQ(l.som->somatual, 2);
}

TEST_F(SoundShopTest, BuyingStoresThisCarsBoxAndTheFinishOnly) {
    store().setInt("somcarro2", 4);
    Loja a = loja("1", "somcarro1");
    Loja b = loja("2", "somcarro2");
    // Two steps from box 0 lead to box 2, which costs 500 * 3 = 1500, leaving 3500.
    DataGame::Result = 5000;
    DataGame::indexsomtextura = 3;  // a finish chosen earlier and never bought
    frames();
    press(*a.entrar);
    press(*a.proximo);
    press(*a.proximo);
    press(*a.comprar);
    EXPECT_FLOAT_EQ(DataGame::Result, 5000 - 1500);
    EXPECT_EQ(store().getInt("somcarro1"), 2);
    EXPECT_EQ(store().getInt("texturesom"), 3) << "the finish goes with the box, changed in this visit or not";
    // The other car's key held 4 before and must hold it still, as must the box drawn on that car.
    EXPECT_EQ(store().getInt("somcarro2"), 4);
    EXPECT_TRUE(a.painel->activeSelf());
    EXPECT_FALSE(a.comprar->gameObject().activeSelf());
    EXPECT_EQ(shown(b.som->caixas), std::vector<int>{4});
}

TEST_F(SoundShopTest, MoneyEqualToThePriceIsRefused) {
    Loja a = loja("1", "somcarro1");
    // Exactly the price of box 1. The purchase needs more money than the price, so an equal amount
    // opens the notice and leaves money, keys and somusando untouched.
    DataGame::Result = 1000;
    frames();
    press(*a.entrar);
    press(*a.proximo);
    press(*a.comprar);
    EXPECT_TRUE(a.aviso->activeSelf());
    EXPECT_FLOAT_EQ(DataGame::Result, 1000);
    EXPECT_FALSE(store().hasKey("somcarro1"));
    EXPECT_FALSE(store().hasKey("texturesom"));
    EXPECT_EQ(a.som->somusando, 0);
}

TEST_F(SoundShopTest, LeavingPutsTheBoxInUseBack) {
    store().setInt("somcarro1", 1);
    Loja a = loja("1", "somcarro1");
    frames();
    press(*a.entrar);
    press(*a.proximo);
    press(*a.proximo);
    // Confirms that the car really wears the tried box 3 before leaving; otherwise the return to
    // box 1 below would prove nothing.
    ASSERT_EQ(shown(a.som->caixas), std::vector<int>{3});
    press(*a.sair);
    EXPECT_EQ(a.som->caixassom, 1);
    EXPECT_EQ(shown(a.som->caixas), std::vector<int>{1});
    EXPECT_TRUE(oficina->activeSelf());
    EXPECT_FALSE(a.painel->activeSelf());
    EXPECT_EQ(store().getInt("somcarro1"), 1);
}

// The offer follows a refusal: with no money the buy button opens the notice, and its yes button
// grants box 1, priced 1000, for nothing. The first car's shop is there to show that the grant
// uses the key of the shop where it was accepted.
TEST_F(SoundShopTest, TheOfferStoresTheBoxAndFinishWithoutMoney) {
    Loja a = loja("1", "somcarro1");
    Loja b = loja("2", "somcarro2");
    DataGame::Result = 0;
    DataGame::indexsomtextura = 2;
    frames();
    press(*b.entrar);
    press(*b.proximo);
    press(*b.comprar);
    ASSERT_TRUE(b.aviso->activeSelf());
    press(*b.simAnuncio);
    EXPECT_FALSE(b.aviso->activeSelf());
    EXPECT_FLOAT_EQ(DataGame::Result, 0);
    EXPECT_EQ(store().getInt("somcarro2"), 1);
    EXPECT_EQ(store().getInt("texturesom"), 2);
    EXPECT_FALSE(store().hasKey("somcarro1"));
    EXPECT_EQ(b.som->somusando, 1);
}

TEST_F(SoundShopTest, AStoredBoxBeyondTheCarStopsOnlyTheBoxStep) {
    store().setInt("somcarro1", 7);
    Loja a = loja("1", "somcarro1");
    frames(3);
    EXPECT_TRUE(a.comprar->gameObject().activeSelf()) << "the steps before the boxes are done";
    // 500 is the price of box 0: nobody has entered, so the price does not follow the stored 7,
    // which has no price in the list either.
    EXPECT_EQ(a.som->mostrarvalorsom->text, "500");
    // The boxes are hidden before the wanted one is looked up, so a number past the last box, 4,
    // leaves the car with none.
    EXPECT_TRUE(shown(a.som->caixas).empty());
    EXPECT_EQ(failures(), 1u);
}

}  // namespace
}  // namespace av::test
