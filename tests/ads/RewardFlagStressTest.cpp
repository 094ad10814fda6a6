// The reward flag is raised on the network's worker thread while the game thread polls and
// clears it. Run under ThreadSanitizer (a build with -DAVENIDA_TSAN=ON, then `ctest -L tsan`):
// any report fails the run.
#include <gtest/gtest.h>

#include "AdsFixture.hpp"
#include "ads/rewardbotao.hpp"
#include "garage/SelectionCar.hpp"
#include "state/DataGame.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {
namespace {

std::string stressScene() {
    std::string positions, cars, buys, starts, panels;
    for (int i = 0; i < DataGame::kCarros; ++i) {
        const std::string n = std::to_string(i);
        positions += std::string(i ? "," : "") + R"({"id": "carro)" + n + R"(", "name": "Carro)" + n + R"("},
            {"id": "painel)" + n + R"(", "name": "Painel)" + n + R"(", "children": [
              {"id": "comprar)" + n + R"(", "name": "Comprar)" + n + R"("},
              {"id": "comecar)" + n + R"(", "name": "Comecar)" + n + R"("}]})";
        const std::string sep = i ? ", " : "";
        cars += sep + "\"@carro" + n + "\"";
        panels += sep + "\"@painel" + n + "\"";
        buys += sep + "\"@comprar" + n + "\"";
        starts += sep + "\"@comecar" + n + "\"";
    }
    // Garage and reward button both consume the flag; hidden buttons keep the garage alone.
    return std::string(R"({"objects": [)") + kData + R"(,
        {"id": "ads", "name": "Anuncios", "components": [{"type": "AdmobAds"}]},
        {"id": "prox", "name": "Proximo"}, {"id": "ant", "name": "Anterior"},
        {"id": "premio", "name": "Premio", "components": [{"type": "rewardbotao", "anuncio": "@ads#AdmobAds"}]},
        {"id": "garagem", "name": "Garagem", "components": [{"type": "SelectionCar",
            "BotaoProximo": "@prox", "BotaoAnterior": "@ant", "QuantidadeVeiculos": 24, "anuncio": "@ads#AdmobAds",
            "Veiculos": [)" + cars + R"(], "BotoesComprar": [)" + buys + R"(], "painelbotoes": [)" + panels +
           R"(], "BotaoComeçar": [)" + starts + R"(]}]},
        )" + positions + "]}";
}

TEST(RewardFlagStress, WorkerRaisesWhileTheGameThreadConsumes) {
    resetSharedState();
    SceneFolder folder;
    folder.write("Stress", stressScene());
    EngineOptions options = quietOptions();
    options.sceneFolder = folder.path();
    Engine engine(gameRegistry(), options);
    LocalAdNetwork& network = localNetwork(engine);
    // Free delivery: the worker runs alongside the frames, as on a device.
    network.setRewardDelivery(LocalAdNetwork::RewardDelivery::Free);
    network.setLoadDelay(0.0);
    network.setShowLength(0.0);
    ASSERT_TRUE(engine.scenes().loadNow("Stress")) << engine.log().lines().back();
    engine.frame(kFrame);

    auto& premio = *engine.world().find("Premio")->getComponent<rewardbotao>();
    auto& garagem = *engine.world().find("Garagem")->getComponent<SelectionCar>();
    // Many rewards over many frames: a worker lands at whatever moment of a frame it reaches.
    constexpr uint64_t kRewards = 2000;
    uint64_t frame = 0;
    for (; network.rewardsRaised() < kRewards && frame < 20'000'000; ++frame) {
        // Both ask for videos, waiting or not (a press while waiting only asks for another).
        if (frame % 2 == 0) premio.chamaranuncio();
        if (frame % 3 == 0) garagem.comprarveiculos();
        // The game thread reads the flag between frames too, while a worker may be storing it.
        (void)AdmobAds::visualizacaoreward.load();
        engine.frame(kFrame);
    }
    network.joinWorker();

    const uint64_t raised = network.rewardsRaised();
    const auto paid = static_cast<uint64_t>(DataGame::Result / 500.0f);
    const uint64_t granted = engine.log().count("Veiculo Comprado");
    ASSERT_GE(raised, kRewards) << "after " << frame << " frames";
    EXPECT_EQ(engine.failures().totalFailures(), 0u);
    EXPECT_GT(paid, 0u);
    EXPECT_GT(granted, 0u);
    // A reward is consumed at most once; rewards that land before the flag is read merge.
    EXPECT_LE(paid + granted, raised);
    EXPECT_EQ(paid, engine.log().count("Recebeu Premio"));
}

}  // namespace
}  // namespace av::test
