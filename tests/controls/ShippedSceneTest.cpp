// The shipped Controles scene and its prefabs: the contract checker, a scripted run of the
// built game, and the stereo's cones pumping with the bass they play.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "ControlsFixture.hpp"
#include "audio/SomGraveObj.hpp"
#include "platform/io/SceneChecker.hpp"
#include "support/GameBinary.hpp"
#include "support/GameRegistry.hpp"

namespace av {
namespace {

const test::fs::path kScenes = test::fs::path(AVENIDA_SOURCE_DIR) / "scenes";
const test::fs::path kHere = test::fs::path(AVENIDA_SOURCE_DIR) / "tests" / "controls";

using Shipped = test::SceneTest;

TEST_F(Shipped, ScenesPassTheContractChecker) {
    // Only this scene and its prefabs, so other folks' work in progress does not count here.
    for (const char* file : {"Controles.json", "prefabs/CarroControles.json", "prefabs/PainelConfiguracoes.json",
                             "prefabs/SistemaSom.json", "prefabs/CarroRodas.json", "prefabs/Motorista.json",
                             "prefabs/Roupas.json"}) {
        std::ifstream in(kScenes / file);
        ASSERT_TRUE(in) << file;
        folder.write(file, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    }
    const auto problems = checkScenes(gameRegistry(), folder.path(), test::fs::path(AVENIDA_SOURCE_DIR) / "config" / "avenida.json");
    for (const auto& p : problems) ADD_FAILURE() << p;
}

TEST_F(Shipped, StereoConesPumpWithTheirBass) {
    loadScene("Controles", kScenes);
    frames(60);
    const auto visualisers = engine->world().findAllComponents<SomGraveObj>();
    // Only the shown box's cones pump: box 0, its one cone, while none was bought.
    ASSERT_EQ(visualisers.size(), 1u);
    for (SomGraveObj* v : visualisers) {
        SCOPED_TRACE(v->gameObject().name());
        float lowest = 0, highest = 0;
        for (int i = 0; i < 30; ++i) {
            frames(1);
            EXPECT_GT(v->volume, 0.0f);
            EXPECT_GT(v->freq, 20.0f);
            EXPECT_LT(v->freq, 141.0f);
            const float z = v->speaker->transform().localPosition().z;
            lowest = std::min(lowest, z);
            highest = std::max(highest, z);
        }
        EXPECT_LT(lowest, 0.0f);
        EXPECT_GT(highest, 0.0f);
    }
    EXPECT_EQ(engine->failures().distinctFailures(), 0u);
}

TEST(ShippedPlay, EveryControlWorksFromAPlayScript) {
    if (!test::haveGameBinary()) GTEST_SKIP() << test::kNeedsGameBinary;
    test::TempFolder data;
    const test::GameRun run = test::playGame({"--headless", "--scene", "Controles", "--play",
                                              (kHere / "Controles.play").string(), "--data-dir", data.path().string()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Controles.play:"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace av
