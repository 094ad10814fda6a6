// The workshop's wheel shop: browsing on the car, buying with money or by the offer, leaving.
#include "CustomisationFixture.hpp"
#include "customisation/selecionarrodas.hpp"

namespace av::test {
namespace {

// Indexed by model, with one price for each of the 14. The texts and sums expected below are read
// from here: model 1 costs 1000, model 2 costs 1200, model 11 costs 4000.
const std::vector<float> kPrecos = {800, 1000, 1200, 1500, 1800, 2000, 2200, 2500, 2800, 3000, 3500, 4000, 4500, 5000};

// Three numbers work together in these tests: DataGame::RodasIndex is the model drawn on the car,
// rodaatual the one the label and price describe, and rodausando the one in use, to which leaving
// returns. Entering brings them together, browsing moves the first two, and a purchase or the
// offer moves the third.
class WheelShopTest : public CustomisationTest {
protected:
    WheelShopTest() {
        loja = &make("LojaRodas").addComponent<selecionarrodas>();
        // Four parallel lists, one per wheel position, in which model m is entry m. They must have
        // equal lengths, unlike the garage picker's single list with four entries per model.
        loja->direitafrente = objects("df", 14);
        loja->esquerdafrente = objects("ef", 14);
        loja->direitatras = objects("dt", 14);
        loja->esquerdatras = objects("et", 14);
        loja->valoresrodas = kPrecos;
        loja->mostrarvalorrodas = &label("ValorRodas");
        loja->modelorodas = &label("ModeloRodas");
        oficina = &make("PainelOficina");
        // The shop's panel and the notice start hidden and the workshop's panel shown, the state
        // in which a player finds the workshop.
        painel = &make("PainelRodas", nullptr, false);
        aviso = &make("AvisoDinheiro", nullptr, false);
        loja->paneloficina = oficina->ref();
        loja->panelrodas = painel->ref();
        loja->DinheiroInsuficiente = aviso->ref();
        proximo = &button("Proxima", painel);
        anterior = &button("Anterior", painel);
        comprar = &button("Comprar", painel);
        sair = &button("Sair", painel);
        entrar = &button("Entrar", oficina);
        simAnuncio = &button("SimAnuncio", aviso);
        loja->BotaoProximo = proximo->gameObject().ref();
        loja->BotaoAnterior = anterior->gameObject().ref();
        loja->comprar = comprar;
        loja->sair = sair;
        loja->entrar = entrar;
        loja->btnsimanuncio = simAnuncio;
    }

    // Per position (right-front, left-front, right-rear, left-rear), the models shown there.
    std::vector<std::vector<int>> wheels() const {
        return {shown(loja->direitafrente), shown(loja->esquerdafrente), shown(loja->direitatras),
                shown(loja->esquerdatras)};
    }
    // The expected result of wheels() when each position shows exactly one wheel and all four are
    // of the same model.
    static std::vector<std::vector<int>> wearing(int model) { return {{model}, {model}, {model}, {model}}; }

    // The order matters: the index is set first, a frame draws that model, and the press then
    // takes it as the model in use. Setting the index after entering would leave rodausando at the
    // old model.
    void enterAt(int model) {
        DataGame::RodasIndex = model;
        frames();
        press(*entrar);
    }
    // Each press ends with the refresh done, so the tests can look at the wheels and texts right
    // after it.
    void browse(Button& b, int times) {
        for (int i = 0; i < times; ++i) press(b);
    }

    selecionarrodas* loja;
    GameObject *oficina, *painel, *aviso;
    Button *proximo, *anterior, *comprar, *sair, *entrar, *simAnuncio;
};

TEST_F(WheelShopTest, EnteringOpensThePanelAndTakesTheModelInUse) {
    enterAt(3);
    EXPECT_FALSE(oficina->activeSelf());
    EXPECT_TRUE(painel->activeSelf());
    EXPECT_EQ(loja->rodaatual, 3);
    EXPECT_EQ(loja->rodausando, 3);
    EXPECT_EQ(wheels(), wearing(3));
    EXPECT_EQ(loja->modelorodas->text, "3");
    EXPECT_EQ(loja->mostrarvalorrodas->text, "1500");
    EXPECT_FALSE(comprar->gameObject().activeSelf()) << "nothing to buy while the model in use is shown";
}

TEST_F(WheelShopTest, BrowsingStopsAtTheFirstAndLastModel) {
    struct Case {
        int start;
        bool next;
        int presses;
        // index is expected in DataGame::RodasIndex and counter in rodaatual; the two are checked
        // apart because they are separate variables.
        int index, counter;
    };
    // Next stops at 12 although the lists hold 14 models, while previous still leads from 13 down
    // to 12. Starting at 5, seven presses reach 0 after five and stay there.
    const Case cases[] = {
        {0, false, 1, 0, 0},
        {0, true, 12, 12, 12},
        {12, true, 1, 12, 12},
        {11, true, 3, 12, 12},
        {5, false, 7, 0, 0},
        // The garage's free picker can leave model 13, which the shop's buttons do not pass.
        {13, true, 1, 13, 13},
        {13, false, 1, 12, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + std::to_string(c.start) + (c.next ? " next x" : " previous x") + std::to_string(c.presses));
        enterAt(c.start);
        browse(c.next ? *proximo : *anterior, c.presses);
        EXPECT_EQ(DataGame::RodasIndex, c.index);
        EXPECT_EQ(loja->rodaatual, c.counter);
        EXPECT_EQ(wheels(), wearing(c.index));
        // Puts the model in use back and closes the shop, so the next enterAt() starts from a
        // closed one.
        press(*sair);
    }
}

TEST_F(WheelShopTest, BrowsingShowsTheModelOnTheCarAndItsPrice) {
    enterAt(0);
    browse(*proximo, 2);
    // The old model's wheels must be gone as well: wearing() allows one model per position, so a
    // wheel left on from model 0 or 1 would fail here.
    EXPECT_EQ(wheels(), wearing(2));
    EXPECT_EQ(loja->modelorodas->text, "2");
    EXPECT_EQ(loja->mostrarvalorrodas->text, "1200");
    EXPECT_TRUE(comprar->gameObject().activeSelf());
    press(*anterior);
    EXPECT_EQ(wheels(), wearing(1));
    EXPECT_EQ(loja->mostrarvalorrodas->text, "1000");
}

TEST_F(WheelShopTest, NextAndPreviousHideTheModelLeftAndTheRefreshShowsTheNewOne) {
    enterAt(4);
    // Called directly instead of through a button, so no frame runs and the state between the step
    // and the refresh can be seen.
    loja->Proximo();
    EXPECT_EQ(wheels(), (std::vector<std::vector<int>>{{}, {}, {}, {}})) << "model 4 left, model 5 not yet drawn";
    frames();
    EXPECT_EQ(wheels(), wearing(5));
    loja->Anterior();
    EXPECT_EQ(wheels(), (std::vector<std::vector<int>>{{}, {}, {}, {}}));
    frames();
    EXPECT_EQ(wheels(), wearing(4));
}

TEST_F(WheelShopTest, AtTheLastModelNextKeepsItsWheelsOn) {
    enterAt(12);
    // All wheels are switched off by hand and no frame follows, so the ones found on afterwards
    // were switched on by Proximo() itself, at the bound where it cannot move on.
    for (auto* posicao : {&loja->direitafrente, &loja->esquerdafrente, &loja->direitatras, &loja->esquerdatras})
        for (auto& roda : *posicao) roda->setActive(false);
    loja->Proximo();
    EXPECT_EQ(wheels(), wearing(12));
}

TEST_F(WheelShopTest, BuyingWithMoneyAboveThePriceStoresTheModel) {
    // Model 1 costs 1000, so 1500 is enough and 500 remains.
    DataGame::Result = 1500;
    enterAt(0);
    press(*proximo);
    press(*comprar);
    EXPECT_FLOAT_EQ(DataGame::Result, 500);
    EXPECT_EQ(store().getInt("WheelTransform"), 1);
    EXPECT_EQ(loja->rodausando, 1);
    EXPECT_TRUE(painel->activeSelf()) << "the shop stays open";
    EXPECT_FALSE(oficina->activeSelf());
    EXPECT_FALSE(comprar->gameObject().activeSelf()) << "the model in use cannot be bought twice in a row";
    EXPECT_FALSE(aviso->activeSelf());
    press(*sair);
    // Leaving goes back to the model in use, which the purchase has moved from 0 to 1; the car
    // therefore keeps the new wheels.
    EXPECT_EQ(DataGame::RodasIndex, 1);
    EXPECT_EQ(wheels(), wearing(1));
}

TEST_F(WheelShopTest, MoneyEqualToThePriceIsRefused) {
    // Exactly the price of model 1. The test is for more than the price, so nothing is paid,
    // stored or put in use, and the buy button stays.
    DataGame::Result = 1000;
    enterAt(0);
    press(*proximo);
    press(*comprar);
    EXPECT_TRUE(aviso->activeSelf());
    EXPECT_FLOAT_EQ(DataGame::Result, 1000);
    EXPECT_FALSE(store().hasKey("WheelTransform"));
    EXPECT_EQ(loja->rodausando, 0);
    EXPECT_TRUE(comprar->gameObject().activeSelf());
    press(*sair);
    EXPECT_EQ(DataGame::RodasIndex, 0);
    EXPECT_EQ(wheels(), wearing(0));
    EXPECT_TRUE(aviso->activeSelf()) << "only the offer hides the notice";
}

TEST_F(WheelShopTest, LeavingWithoutBuyingPutsTheModelInUseBack) {
    // Stored to have a value that browsing and leaving could overwrite. The model in use comes
    // from the index that enterAt() sets, which is why both are 2.
    store().setInt("WheelTransform", 2);
    enterAt(2);
    browse(*proximo, 2);
    EXPECT_EQ(wheels(), wearing(4));
    press(*sair);
    // Browsing had moved the index to 4; leaving writes the model in use back to it, and the car
    // is drawn with model 2 again.
    EXPECT_EQ(DataGame::RodasIndex, 2);
    EXPECT_EQ(wheels(), wearing(2));
    EXPECT_TRUE(oficina->activeSelf());
    EXPECT_FALSE(painel->activeSelf());
    EXPECT_EQ(store().getInt("WheelTransform"), 2);
}

TEST_F(WheelShopTest, TheOfferGrantsTheModelWithoutMoney) {
    // Far below the 2200 that model 6 costs, so the buy button must open the notice, and the
    // unchanged 100 shows that the offer takes nothing.
    DataGame::Result = 100;
    enterAt(0);
    browse(*proximo, 6);
    press(*comprar);
    ASSERT_TRUE(aviso->activeSelf());
    press(*simAnuncio);
    EXPECT_FALSE(aviso->activeSelf());
    EXPECT_FLOAT_EQ(DataGame::Result, 100);
    EXPECT_EQ(store().getInt("WheelTransform"), 6);
    EXPECT_EQ(loja->rodausando, 6);
    // Leaving is the proof that the grant also changed the model in use; otherwise the index would
    // go back to 0.
    press(*sair);
    EXPECT_EQ(DataGame::RodasIndex, 6);
}

// The store holds one number, the last model bought, and no list of earlier ones. Once model 2 is
// in use, model 1 is for sale again at its full price.
TEST_F(WheelShopTest, AModelBoughtBeforeCostsItsPriceAgain) {
    DataGame::Result = 10000;
    enterAt(0);
    press(*proximo);
    press(*comprar);
    press(*proximo);
    press(*comprar);
    ASSERT_FLOAT_EQ(DataGame::Result, 10000 - 1000 - 1200);
    press(*anterior);
    EXPECT_TRUE(comprar->gameObject().activeSelf());
    press(*comprar);
    // 10000 less 1000 and 1200 is 7800; paying 1000 for model 1 again leaves 6800.
    EXPECT_FLOAT_EQ(DataGame::Result, 10000 - 1000 - 1200 - 1000);
    EXPECT_EQ(store().getInt("WheelTransform"), 1);
}

TEST_F(WheelShopTest, TheCarFollowsTheRecordWhileTheShopIsClosed) {
    // Draws the car once with the starting index, so that the next frame has a change to follow.
    // Nobody enters the shop in this test.
    frames();
    DataGame::RodasIndex = 9;  // the record reloaded, or the garage's picker
    frames();
    EXPECT_EQ(wheels(), wearing(9));
    EXPECT_TRUE(comprar->gameObject().activeSelf()) << "shown while the index differs from the model in use";
}

TEST_F(WheelShopTest, AModelWithoutWheelsStopsTheRefreshThereOnly) {
    // Entries 0 to 9 remain in each list, so models 10 to 13 have a price but no wheels.
    for (auto* posicao : {&loja->direitafrente, &loja->esquerdafrente, &loja->direitatras, &loja->esquerdatras})
        posicao->resize(10);
    // This frame puts model 0 on all four positions; without it there would be nothing for the
    // later positions to keep.
    frames();
    DataGame::RodasIndex = 11;
    // The counter is set along with the index because the label and the price follow it, not the
    // index.
    loja->rodaatual = 11;
    frames(3);
    // Label and price come before the wheels; the right-front wheels are all hidden, then the
    // missing entry stops the refresh before the other positions.
    EXPECT_EQ(loja->modelorodas->text, "11");
    // The price list was not shortened, so model 11 still has its 4000.
    EXPECT_EQ(loja->mostrarvalorrodas->text, "4000");
    EXPECT_TRUE(shown(loja->direitafrente).empty());
    EXPECT_EQ(shown(loja->esquerdatras), std::vector<int>{0}) << "the positions after the failing one keep their wheels";
    EXPECT_EQ(failures(), 1u) << "one failure, logged once however many frames it repeats";
}

}  // namespace
}  // namespace av::test
