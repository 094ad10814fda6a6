/*
 * Runs the reward button and the two connection gates in whole scenes. A press asks for a video
 * and leaves the button waiting; the end of the video raises AdmobAds::visualizacaoreward, and a
 * waiting button takes that flag down and adds 500 to DataGame::Result. The gates pass the
 * connection answer on to their targets frame by frame, one by making a button interactable, the
 * other by making an object active. The gate objects outlive their scene, so it matters whether a
 * target is kept along with them.
 */
#include <gtest/gtest.h>

#include "AdsFixture.hpp"
#include "ads/ConnectionGates.hpp"
#include "ads/rewardbotao.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {

// A reward button and both gates, each gate with its target inside its own kept object.
std::string rewardScene() {
    return std::string(R"({"objects": [)") + kData + R"(,
        {"id": "ads", "name": "Anuncios", "components": [{"type": "AdmobAds"}]},
        {"id": "premio", "name": "Premio", "components": [{"type": "rewardbotao", "anuncio": "@ads#AdmobAds"}]},
        {"id": "btn", "name": "BotaoPremio", "components": [
            {"type": "Button", "onClick": [{"target": "@premio#rewardbotao", "call": "chamaranuncio"}]}]},
        {"id": "gateBotao", "name": "VerificarConexao", "components": [
            {"type": "CheckConnection", "Botoes": "@alvoBotao#Button"}],
         "children": [{"id": "alvoBotao", "name": "BotaoOnline", "components": [{"type": "Button"}]}]},
        {"id": "gateObjeto", "name": "ChecarConexao", "components": [
            {"type": "checarConeccao", "desativar": "@alvoObjeto"}],
         "children": [{"id": "alvoObjeto", "name": "ObjetoOnline"}]}
    ]})";
}

// Gates whose targets belong to the scene, not to the kept gate objects.
std::string looseGateScene() {
    return std::string(R"({"objects": [)") + kData + R"(,
        {"id": "alvoBotao", "name": "BotaoSolto", "components": [{"type": "Button"}]},
        {"id": "alvoObjeto", "name": "ObjetoSolto"},
        {"id": "g1", "name": "PortaoBotao", "components": [{"type": "CheckConnection", "Botoes": "@alvoBotao#Button"}]},
        {"id": "g2", "name": "PortaoObjeto", "components": [{"type": "checarConeccao", "desativar": "@alvoObjeto"}]}
    ]})";
}

// Holds the data object alone, so a gate found after loading it must have been carried over.
std::string emptyScene() { return std::string(R"({"objects": [)") + kData + "]}"; }

class RewardButton : public AdsScene {
protected:
    void SetUp() override {
        AdsScene::SetUp();
        folder.write("Premio", rewardScene());
        folder.write("Soltos", looseGateScene());
        folder.write("Vazia", emptyScene());
    }
    rewardbotao& premio() { return component<rewardbotao>("Premio"); }
};

TEST_F(RewardButton, VideoWatchedToTheRewardPaysExactly500Once) {
    start(1.0, 0.5, 5.0);
    load("Premio");
    // A starting sum other than zero shows that the prize is added and does not replace the money:
    // 1234.5 + 500 = 1734.5.
    DataGame::Result = 1234.5f;
    seconds(0.5);
    press("BotaoPremio");
    EXPECT_TRUE(premio().esperando());
    seconds(5);
    EXPECT_FLOAT_EQ(DataGame::Result, 1734.5f);
    EXPECT_EQ(logCount("Recebeu Premio"), 1u);
    EXPECT_FALSE(premio().esperando());
    EXPECT_FALSE(AdmobAds::visualizacaoreward.load());
    // Time for many more updates, which must not pay the same reward again.
    seconds(10);
    EXPECT_FLOAT_EQ(DataGame::Result, 1734.5f);
    EXPECT_EQ(logCount("Recebeu Premio"), 1u);
}

TEST_F(RewardButton, PressWithNothingLoadedWaitsForALaterReward) {
    // Nothing ever loads at fill 0, so the press starts the wait without a video.
    start(0.0);
    load("Premio");
    seconds(1);
    press("BotaoPremio");
    seconds(10);
    // The wait does not run out in these ten seconds.
    EXPECT_TRUE(premio().esperando());
    EXPECT_FLOAT_EQ(DataGame::Result, 0.0f);
    // A video watched on another screen pays this button, since it consumes the flag first.
    AdmobAds::HandleRewardBasedVideoRewarded(network().rewardBasedVideo(), AdReward{});
    // The handler only raises the flag; the money arrives when the waiting button sees it in this
    // frame.
    frames(1);
    EXPECT_FLOAT_EQ(DataGame::Result, 500.0f);
    EXPECT_FALSE(AdmobAds::visualizacaoreward.load());
}

TEST_F(RewardButton, RewardWithNobodyWaitingStaysForTheNextPress) {
    start(0.0);
    load("Premio");
    frames(1);
    // Raised directly, with no press before it, as if a reward had come while no button was
    // waiting.
    AdmobAds::visualizacaoreward = true;
    seconds(2);
    // A button that is not waiting leaves the flag alone, so the reward is not lost.
    EXPECT_TRUE(AdmobAds::visualizacaoreward.load());
    EXPECT_FLOAT_EQ(DataGame::Result, 0.0f);
    press("BotaoPremio");  // whatever this press's video does (nothing loads at fill 0)
    frames(1);
    EXPECT_FLOAT_EQ(DataGame::Result, 500.0f);
}

TEST_F(RewardButton, MorePressesWhileWaitingPayOncePerReward) {
    start(1.0, 0.0, 1.0);
    load("Premio");
    frames(1);
    press("BotaoPremio");
    press("BotaoPremio");  // the video covers the screen; this asks again and pays nothing more
    press("BotaoPremio");
    seconds(3);
    // Presses do not add up: three of them and one finished video pay 500, not 1500.
    EXPECT_FLOAT_EQ(DataGame::Result, 500.0f);
    EXPECT_EQ(network().rewardsRaised(), 1u);
}

class Gates : public RewardButton {
protected:
    void SetUp() override {
        RewardButton::SetUp();
        // The engine is made here for all the gate tests; calling start() again in a test would
        // replace it and drop what was loaded.
        start();
    }
    Reachability& net() { return Reachability::of(*engine); }
    Button& gatedButton() { return component<Button>("BotaoOnline"); }
    GameObject& gatedObject() { return object("ObjetoOnline"); }
};

TEST_F(Gates, OfflineDisablesTheButtonAndHidesTheObjectInTheSameFrame) {
    load("Premio");
    frames(1);
    EXPECT_TRUE(gatedButton().interactable);
    EXPECT_TRUE(gatedObject().activeSelf());

    // Changed between frames, so the single frame that follows must both read the new answer and
    // apply it.
    net().force(NetworkReachability::NotReachable);
    frames(1);
    EXPECT_FALSE(gatedButton().interactable);
    EXPECT_TRUE(gatedButton().gameObject().activeInHierarchy()) << "the button stays on screen";
    EXPECT_FALSE(gatedButton().pressable());
    EXPECT_FALSE(gatedObject().activeSelf());
    const auto& button = component<CheckConnection>("VerificarConexao");
    const auto& object = component<checarConeccao>("ChecarConexao");
    EXPECT_TRUE(button.NotConected);
    EXPECT_FALSE(button.Conected);
    EXPECT_TRUE(object.NotConected);
    EXPECT_FALSE(object.Conected);

    net().force(NetworkReachability::ReachableViaCarrierDataNetwork);  // carrier counts as online
    frames(1);
    EXPECT_TRUE(gatedButton().interactable);
    EXPECT_TRUE(gatedObject().activeSelf());
    EXPECT_TRUE(button.Conected && !button.NotConected);
    EXPECT_TRUE(object.Conected && !object.NotConected);
}

TEST_F(Gates, FollowTheSystemAnswerFrameByFrame) {
    bool up = true;
    // start() forces a local network connection; without lifting that, the probe below would have
    // no effect.
    net().force(std::nullopt);
    net().setProbe([&] { return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable; });
    load("Premio");
    // Covers both directions of change as well as an offline answer that repeats.
    const bool pattern[] = {true, false, false, true, false, true};
    for (bool state : pattern) {
        up = state;
        frames(1);
        EXPECT_EQ(gatedButton().interactable, state);
        EXPECT_EQ(gatedObject().activeSelf(), state);
    }
}

TEST_F(Gates, KeepRunningInTheNextScene) {
    load("Premio");
    frames(1);
    load("Vazia");
    // Changed only after the new scene is in, so what happens to the targets is the work of the
    // kept gates.
    net().force(NetworkReachability::NotReachable);
    frames(1);
    ASSERT_NE(engine->world().findIncludingInactive("VerificarConexao"), nullptr);
    EXPECT_FALSE(gatedButton().interactable);
    EXPECT_FALSE(gatedObject().activeSelf());
    net().force(NetworkReachability::ReachableViaLocalAreaNetwork);
    frames(1);
    EXPECT_TRUE(gatedButton().interactable);
    EXPECT_TRUE(gatedObject().activeSelf());
}

TEST_F(Gates, GateWhoseTargetWentWithItsSceneDoesNothing) {
    load("Soltos");
    frames(1);
    load("Vazia");
    // Both targets are gone by now; the gates still run, but a connection change has nothing left
    // to act on.
    net().force(NetworkReachability::NotReachable);
    frames(5);
    const auto& button = component<CheckConnection>("PortaoBotao");
    const auto& object = component<checarConeccao>("PortaoObjeto");
    EXPECT_TRUE(button.Conected) << "flags keep the last frame that had a target";
    EXPECT_TRUE(object.Conected);
    // Five frames without a target must not raise an error in either gate.
    EXPECT_EQ(engine->failures().totalFailures(), 0u);
}

}  // namespace
}  // namespace av::test
