// Tow and taxi: charged moves of the car to fixed places or to the town's eighteen places,
// free moves of the player, and a hold at a chosen place.
#include "JobsFixture.hpp"
#include "jobs/guinchar.hpp"
#include "jobs/guincho.hpp"
#include "jobs/guincho2.hpp"
#include "jobs/guincholocal.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {

using TowTest = GameTest;

TEST_F(TowTest, TheTowTruckMovesItsOwnObjectAndCharges) {
    GameObject& carro = make("Carro");
    // None of the three targets is at this point, so an operation that fails to move the car is
    // noticed in the first case.
    carro.transform().setPosition(Vec3(5.0f));
    auto& g = carro.addComponent<guincho>();
    g.posiinicial = {1.0f, 0.0f, 2.0f};
    g.rotacaoinicial = {0.0f, 90.0f, 0.0f};
    g.valorguincho = 450.0f;
    g.posiiniciale = {-30.0f, 1.0f, 8.0f};
    g.rotacaoiniciale = {10.0f, 0.0f, 0.0f};
    g.valorguinchoe = 200.5f;
    g.posiinicialg = {0.0f, 0.0f, -90.0f};
    g.rotacaoinicialg = {0.0f, 180.0f, 5.0f};
    g.valorguinchog = 0.0f;
    struct Case {
        const char* op;
        Vec3 pos, angles;
        float price;
    };
    // Each operation has its own position, angles and price. The prices are written out again as
    // numbers, while the places are read from the component's fields.
    const Case cases[] = {{"Setguinchar", g.posiinicial, g.rotacaoinicial, 450.0f},
                          {"Setemprego", g.posiiniciale, g.rotacaoiniciale, 200.5f},
                          {"Setgasolina", g.posiinicialg, g.rotacaoinicialg, 0.0f}};
    // The balance is less than the first price, so it runs 300, -150, -350.5, and stays there
    // because the last move costs 0.
    DataGame::Result = 300.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const float before = DataGame::Result;
        call(g, c.op);
        EXPECT_TRUE(near(carro.transform().position(), c.pos));
        EXPECT_TRUE(sameRotation(carro.transform().rotation(), eulerToQuat(c.angles)));
        EXPECT_FLOAT_EQ(DataGame::Result, before - c.price);
    }
    EXPECT_FLOAT_EQ(DataGame::Result, 300.0f - 450.0f - 200.5f) << "no balance test: it goes below zero";
}

TEST_F(TowTest, EachTaxiPlaceChargesAndMovesByOneIndex) {
    GameObject& carro = make("Carro");
    auto& taxi = carro.addComponent<guincholocal>();
    taxi.cubosposicoes = spots("local", guincholocal::kLocais);
    // Every place gets a different price, so charging by one index and moving by another would
    // show up. The eighteen prices, 100 to 117, add up to 1953 and take the balance from 1000 to
    // -953.
    for (int n = 0; n < guincholocal::kLocais; ++n) taxi.valores.push_back(100 + n);
    frames();
    float esperado = 1000.0f;
    DataGame::Result = esperado;
    for (int n = 0; n < guincholocal::kLocais; ++n) {
        SCOPED_TRACE(n);
        call(taxi, "destino" + std::to_string(n));
        esperado -= static_cast<float>(100 + n);
        EXPECT_FLOAT_EQ(DataGame::Result, esperado);
        EXPECT_TRUE(near(carro.transform().position(), taxi.cubosposicoes[n]->position()));
        EXPECT_TRUE(sameRotation(carro.transform().rotation(), taxi.cubosposicoes[n]->rotation()));
    }
    EXPECT_LT(DataGame::Result, 0.0f);
    EXPECT_EQ(failures(), 0u);
}

TEST_F(TowTest, AMissingTaxiPlaceHasAlreadyBeenPaidFor) {
    GameObject& carro = make("Carro");
    auto& taxi = carro.addComponent<guincholocal>();
    // Seventeen places against eighteen prices: index 17 has a price but no place. The 60 is taken
    // before the place is looked up, the lookup fails, and the car stays at the origin with one
    // failure counted.
    taxi.cubosposicoes = spots("local", 17);
    taxi.valores.assign(18, 60);
    call(taxi, "destino17");
    EXPECT_FLOAT_EQ(DataGame::Result, -60.0f);
    EXPECT_TRUE(near(carro.transform().position(), Vec3(0.0f)));
    EXPECT_EQ(failures(), 1u);
}

TEST_F(TowTest, FreeMovesRecordTheLastPlace) {
    auto& g = make("Menu").addComponent<guincho2>();
    g.player = spot("Jogador", Vec3(0.0f));
    g.cubos = spots("cubo", guincho2::kLugares);
    // Prices are filled in although these moves are free; the balance of 0 at the end shows that
    // they are not charged.
    g.valores = {10.0f, 20.0f, 30.0f, 40.0f, 50.0f};
    // The order is mixed on purpose: 0 after 3 shows that the record is overwritten even by the
    // lowest index, and 4 is the last of the five prices.
    for (int n : {3, 0, 4}) {
        call(g, "destino" + std::to_string(n));
        EXPECT_EQ(g.destino, n);
        EXPECT_TRUE(near(g.player->position(), g.cubos[n]->position()));
        EXPECT_TRUE(sameRotation(g.player->rotation(), g.cubos[n]->rotation()));
    }
    EXPECT_FLOAT_EQ(DataGame::Result, 0.0f);
}

TEST_F(TowTest, TheHoldKeepsThePlayerAtTheChosenPlaceWhileActive) {
    GameObject& menu = make("Guinchar");
    auto& g = menu.addComponent<guinchar>();
    g.player = spot("Jogador", Vec3(7.0f));
    g.cubos = spots("cubo", guinchar::kLugares);
    // Nothing has been chosen yet, but the hold already acts in the first frame and takes place 0.
    frames();
    EXPECT_TRUE(near(g.player->position(), g.cubos[0]->position())) << "the scene's start value, 0";

    call(g, "destino2");
    // The player is pushed away after the choice was made, so only a hold that is applied again in
    // the frame can bring it back.
    g.player->setPosition(Vec3(-50.0f));
    frames();
    EXPECT_TRUE(near(g.player->position(), g.cubos[2]->position())) << "moving away is undone next frame";
    EXPECT_TRUE(sameRotation(g.player->rotation(), g.cubos[2]->rotation()));

    // This operation does not store its own number: it sets the index to 0, and the hold follows
    // that.
    call(g, "destino4");
    EXPECT_EQ(g.destino, 0) << "the fifth button takes the first place";
    frames();
    EXPECT_TRUE(near(g.player->position(), g.cubos[0]->position()));

    // The hold works from the component's frame update, so an inactive object no longer pulls the
    // player back.
    menu.setActive(false);
    g.player->setPosition(Vec3(-50.0f));
    frames();
    EXPECT_TRUE(near(g.player->position(), Vec3(-50.0f))) << "free once the scene switches it off";
    EXPECT_FLOAT_EQ(DataGame::Result, 0.0f);
}

TEST_F(TowTest, ABadHoldIndexSkipsTheHoldUntilAGoodOneIsChosen) {
    auto& g = make("Guinchar").addComponent<guinchar>();
    g.player = spot("Jogador", Vec3(7.0f));
    g.cubos = spots("cubo", 2);
    // Only places 0 and 1 exist, so the hold fails in each of the three frames and leaves the
    // player where it was. The component keeps running after that, which is why choosing place 1
    // works below.
    g.destino = 3;
    frames(3);
    EXPECT_TRUE(near(g.player->position(), Vec3(7.0f)));
    EXPECT_EQ(failures(), 1u) << "logged once, not every frame";
    call(g, "destino1");
    frames();
    EXPECT_TRUE(near(g.player->position(), g.cubos[1]->position()));
}

}  // namespace
}  // namespace av::test
