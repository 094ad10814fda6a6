/*
 * Checks stepping, buying, starting and storing in the garage scene built by the fixture. A
 * purchase runs through several parts: the buy button leaves the garage waiting, a video plays,
 * its end raises a static reward flag, and the garage takes the flag and grants the car at the
 * position then shown. The reward button waits on the same flag, so one video pays one of the two.
 * The times used follow the fixture: half a second to load a video and five to play it.
 */
#include <gtest/gtest.h>

#include "GarageFixture.hpp"
#include "support/GameRegistry.hpp"

namespace av::test {
namespace {

TEST_F(GarageScene, FreshGameShowsCarOneWithItsStartButton) {
    struct Case {
        float quantidade;
        bool nextShown;
    };
    // With 0 as the last index the first position is also the last, so the next button is hidden
    // although all the cars are in the scene.
    for (const Case c : {Case{24, true}, Case{0, false}}) {
        // SetUp ran once for the whole test, so the second case must clear what the first left in
        // the statics.
        resetSharedState();
        GarageLayout layout;
        layout.quantidade = c.quantidade;
        start(layout);
        frames(1);
        EXPECT_TRUE(shown("Carro1"));
        for (int n = 2; n <= DataGame::kCarros; ++n) EXPECT_FALSE(shown("Carro" + std::to_string(n))) << n;
        EXPECT_TRUE(shown("Comecar0"));
        EXPECT_FALSE(shown("Comprar0"));
        EXPECT_TRUE(shown("Painel0"));
        EXPECT_FALSE(shown("BotaoAnterior"));
        EXPECT_EQ(shown("BotaoProximo"), c.nextShown) << "last position " << c.quantidade;
        EXPECT_EQ(engine->failures().totalFailures(), 0u);
    }
}

TEST_F(GarageScene, StepsShowOneCarAndOnePanelAndHideTheButtonsAtTheEnds) {
    start();
    frames(1);
    press("BotaoProximo");
    EXPECT_EQ(DataGame::SelectionIndexCar, 1);
    EXPECT_FALSE(on("Painel0"));
    EXPECT_TRUE(on("Painel1"));
    EXPECT_TRUE(shown("Carro2"));
    EXPECT_FALSE(shown("Carro1"));
    EXPECT_TRUE(shown("Comprar1"));
    EXPECT_FALSE(shown("Comecar1"));
    EXPECT_TRUE(shown("BotaoAnterior"));
    press("BotaoAnterior");
    EXPECT_EQ(DataGame::SelectionIndexCar, 0);
    EXPECT_FALSE(on("Painel1"));
    EXPECT_TRUE(on("Painel0"));
    EXPECT_FALSE(shown("BotaoAnterior"));

    stepTo(24);
    EXPECT_TRUE(shown("Carro25"));
    EXPECT_TRUE(shown("Comprar24"));
    EXPECT_FALSE(shown("BotaoProximo"));
    EXPECT_EQ(engine->failures().totalFailures(), 0u);
}

TEST_F(GarageScene, BuyAtPositionThreeGrantsCarFourOnceTheVideoPlaysOut) {
    start();
    seconds(0.5);  // the wake's video has loaded
    stepTo(3);
    press("Comprar3");
    EXPECT_TRUE(garage().esperandoAnuncio());
    // The press has already run one frame, so 295 of the video's 300 frames have passed here. The
    // six frames of the next step bring it to 301, just past the end.
    seconds(4.9);
    EXPECT_EQ(DataGame::Carro4Float, 0.0f) << "nothing before the video's end";
    seconds(0.1);
    EXPECT_EQ(DataGame::Carro4Float, 1.0f);
    EXPECT_EQ(engine->store().getFloat("Carro4"), 1.0f) << "stored in the frame it is granted";
    EXPECT_TRUE(DataGame::Carro4);
    EXPECT_FALSE(shown("Comprar3"));
    EXPECT_TRUE(shown("Comecar3"));
    EXPECT_FALSE(garage().esperandoAnuncio());
    EXPECT_FALSE(AdmobAds::visualizacaoreward.load());
    // Time for a reward flag left standing to be taken again; the single log line below shows that
    // it was not.
    seconds(10);
    EXPECT_EQ(logCount("Veiculo Comprado"), 1u);
    for (int n = 2; n <= DataGame::kCarros; ++n)
        if (n != 4) EXPECT_NE(DataGame::carroFloat(n), 1.0f) << n;
}

TEST_F(GarageScene, CarGrantedIsTheOneShownWhenTheRewardArrives) {
    start();
    seconds(0.5);
    stepTo(3);
    press("Comprar3");
    // Moves on to position 4 while the video plays. The position is read when the reward arrives,
    // so car 5 is granted and car 4, for which the button was pressed, is not.
    press("BotaoProximo");
    seconds(5);
    EXPECT_EQ(DataGame::Carro4Float, 0.0f);
    EXPECT_EQ(DataGame::Carro5Float, 1.0f);
    EXPECT_TRUE(shown("Comecar4"));
}

TEST_F(GarageScene, RewardAtPositionZeroGrantsNothingButClearsBothFlags) {
    start();
    seconds(0.5);
    garage().comprarveiculos();  // its button is hidden, since car 1 is always owned
    seconds(5);
    frames(1);
    // The reward is still taken and logged at position 0. If it were left alone there, the flag
    // would stay up and could pay for a car after the next step.
    EXPECT_EQ(logCount("Veiculo Comprado"), 1u);
    EXPECT_FALSE(garage().esperandoAnuncio());
    EXPECT_FALSE(AdmobAds::visualizacaoreward.load());
    for (int n = 2; n <= DataGame::kCarros; ++n) EXPECT_EQ(DataGame::carroFloat(n), 0.0f) << n;
}

TEST_F(GarageScene, NothingLoadedKeepsTheGarageWaitingUntilALaterReward) {
    GarageLayout layout;
    // A fill rate of 0 means that no request brings a video, so the purchase has nothing to play.
    start(layout, 0.0);
    seconds(0.5);
    stepTo(3);
    press("Comprar3");
    seconds(10);
    EXPECT_EQ(DataGame::Carro4Float, 0.0f);
    EXPECT_TRUE(shown("Comprar3"));
    EXPECT_TRUE(garage().esperandoAnuncio());
    EXPECT_EQ(logCount("Veiculo Comprado"), 0u);

    dynamic_cast<LocalAdNetwork&>(AdNetwork::of(*engine)).setFillRate(1.0);
    press("Comprar3");  // nothing to show yet; the failed load is asked again
    // The load delay: the video asked for by the last press is ready after it, and the next press
    // can play it.
    seconds(0.5);
    press("Comprar3");
    seconds(5);
    EXPECT_EQ(DataGame::Carro4Float, 1.0f);
    EXPECT_EQ(logCount("Veiculo Comprado"), 1u);
}

TEST_F(GarageScene, OwnershipCountsOnlyAnExactOne) {
    start();
    // Written straight to the store; the frame below lets DataGame load it. A value of 0.5 must
    // count as not owned, so a test for "above zero" would fail here.
    engine->store().setFloat("Carro6", 0.5f);
    engine->store().setFloat("Carro7", 1.0f);
    frames(1);
    stepTo(5);
    EXPECT_FALSE(DataGame::Carro6);
    EXPECT_TRUE(shown("Comprar5"));
    EXPECT_FALSE(on("Comecar5"));
    EXPECT_TRUE(DataGame::Carro7);
    // Car 7 belongs to position 6 while position 5 is shown, so its panel is hidden. That is why
    // on() is used and not shown().
    EXPECT_TRUE(on("Comecar6"));
    EXPECT_EQ(engine->store().getFloat("Carro6"), 0.5f);
}

TEST_F(GarageScene, StartButtonSetsTheCarInUseAndThePositionOutlivesTheScene) {
    start();
    engine->store().setFloat("Carro3", 1.0f);
    frames(1);
    // No car has been put in use yet. Zero could not say so, since it is the position of the first
    // car.
    EXPECT_EQ(SelectionCar::carroatual, -1);
    stepTo(2);
    press("Comecar2");
    EXPECT_EQ(SelectionCar::carroatual, 2);
    EXPECT_EQ(DataGame::SelectionIndexCar, 2);
    // Loads the scene again without resetting the statics, as a return to the garage does, so the
    // position stays at 2.
    ASSERT_TRUE(engine->scenes().loadNow("Garagem"));
    frames(1);
    EXPECT_EQ(DataGame::SelectionIndexCar, 2);
    EXPECT_TRUE(shown("Carro3"));
    EXPECT_TRUE(shown("Comecar2"));
}

TEST_F(GarageScene, NoOwnershipWriteBeforeTheFirstLoadOfTheProcess) {
    GarageLayout layout;
    layout.data = false;
    start(layout);
    frames(30);
    // With no DATA object nothing has loaded the stored cars. Even a key holding 0 would be wrong
    // here, because such a write could replace a car owned from an earlier run.
    for (int n = 1; n <= DataGame::kCarros; ++n) EXPECT_FALSE(engine->store().hasKey("Carro" + std::to_string(n))) << n;
}

TEST_F(GarageScene, CarWonAtALatePositionSurvivesARestart) {
    persistent = true;
    // Position 17 is car 18 and position 24 is car 25, the last one. The data folder is shared, so
    // the second round begins with car 18 already owned.
    for (int position : {17, 24}) {
        start();
        seconds(0.5);
        buyAndWatch(position);
        const int car = position + 1;
        EXPECT_EQ(DataGame::carroFloat(car), 1.0f);
        EXPECT_EQ(engine->store().getFloat("Carro" + std::to_string(car)), 1.0f);

        restart();
        frames(1);
        EXPECT_TRUE(DataGame::carro(car)) << "car " << car << " after a restart";
        // The restart put the selection back to position 0, so this panel is still hidden and only
        // the button's own switch can be read. After stepTo the button must be visible as well.
        EXPECT_TRUE(on("Comecar" + std::to_string(position)));
        stepTo(position);
        EXPECT_TRUE(shown("Comecar" + std::to_string(position)));
        EXPECT_FALSE(shown("Comprar" + std::to_string(position)));
        // Closes the round by hand, because start() at the top of the next one does not reset the
        // statics.
        engine->shutdown();
        engine.reset();
        resetSharedState();
    }
}

TEST_F(GarageScene, RewardWithBothConsumersWaitingIsGrantedOnceByTheFirstToRun) {
    struct Case {
        GarageLayout::Premio order;
        bool garageFirst;
    };
    // The place in the scene decides who runs first: the reward button before the garage takes the
    // reward itself, and after it leaves the reward to the garage.
    for (const Case c : {Case{GarageLayout::Premio::BeforeGarage, false}, Case{GarageLayout::Premio::AfterGarage, true}}) {
        resetSharedState();
        GarageLayout layout;
        layout.premio = c.order;
        start(layout);
        seconds(0.5);
        stepTo(3);
        press("BotaoPremio");  // this press's video plays
        press("Comprar3");     // the screen is covered: this one only asks again
        seconds(5);
        const auto& premio = *object("Premio").getComponent<rewardbotao>();
        // Compares two truth values, so it checks both cases: the car is granted when the garage
        // runs first and is not granted otherwise.
        EXPECT_EQ(DataGame::Carro4Float == 1.0f, c.garageFirst);
        EXPECT_FLOAT_EQ(DataGame::Result, c.garageFirst ? 0.0f : 500.0f);
        EXPECT_EQ(garage().esperandoAnuncio(), !c.garageFirst);
        EXPECT_EQ(premio.esperando(), c.garageFirst);
        // The sum is 1 whichever of the two took the reward; 2 would mean that one video paid
        // both.
        EXPECT_EQ(logCount("Veiculo Comprado") + logCount("Recebeu Premio"), 1u);

        // The next video, asked for by the one still waiting, pays it.
        press(c.garageFirst ? "BotaoPremio" : "Comprar3");
        seconds(5);
        // From here both cases must agree: after two videos the car and the 500 have each been
        // paid once, whatever the order.
        EXPECT_EQ(DataGame::Carro4Float, 1.0f);
        EXPECT_FLOAT_EQ(DataGame::Result, 500.0f);
        EXPECT_FALSE(garage().esperandoAnuncio());
        EXPECT_FALSE(premio.esperando());
    }
}

}  // namespace
}  // namespace av::test
