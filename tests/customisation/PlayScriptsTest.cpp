// The built game plays the workshop, the garage's wheel picker and the clothes shop.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/io/SceneChecker.hpp"
#include "support/EngineTestSupport.hpp"
#include "support/GameRegistry.hpp"

namespace av::test {
namespace {

namespace fs = std::filesystem;

const fs::path kSource(AVENIDA_SOURCE_DIR);
const fs::path kHere = kSource / "tests" / "customisation";

class PlayScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveGameBinary()) GTEST_SKIP() << kNeedsGameBinary;
        std::string pattern = (fs::temp_directory_path() / "avenida-customisation-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The test scenes beside a copy of the game's prefabs: they place the workshop and the
        // picker as the town and the garage do.
        fs::create_directories(scenes());
        fs::copy(kSource / "scenes" / "prefabs", scenes() / "prefabs", fs::copy_options::recursive);
        for (const char* scene : {"OficinaTeste.json", "GaragemTeste.json"}) fs::copy_file(kHere / scene, scenes() / scene);
    }
    void TearDown() override {
        std::error_code ec;
        if (!root_.empty()) fs::remove_all(root_, ec);
    }

    fs::path scenes() const { return root_ / "scenes"; }
    fs::path data() const { return root_ / "data"; }

    // The game, headless, on the data folder of this test; stdout and stderr together.
    GameRun play(const std::string& scene, const fs::path& script, const fs::path& sceneFolder) const {
        return playGame({"--headless", "--locale", "pt_BR", "--scene", scene, "--scenes-dir", sceneFolder.string(),
                         "--data-dir", data().string(), "--play", (kHere / script).string()});
    }

    fs::path root_;
};

TEST_F(PlayScriptsTest, WheelShopBuysLeavesAndRefuses) {
    const GameRun run = play("OficinaTeste", "oficina_rodas.play", scenes());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayScriptsTest, SoundShopsKeepEachCarsBox) {
    const GameRun run = play("OficinaTeste", "oficina_som.play", scenes());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayScriptsTest, PaintAndShineSliders) {
    const GameRun run = play("OficinaTeste", "oficina_pintura.play", scenes());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayScriptsTest, GarageWheelPickerShowsPricesAndStoresNothing) {
    const GameRun run = play("GaragemTeste", "garagem_rodas.play", scenes());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayScriptsTest, ThePickerPlacedInTheShippedGarageWorksThere) {
    // The one object the garage scene needs for the picker, placed on the car display.
    const fs::path garagem = kSource / "scenes" / "Garagem.json";
    if (!fs::exists(garagem)) GTEST_SKIP() << "no garage scene yet";
    std::ifstream in(garagem);
    auto scene = nlohmann::ordered_json::parse(in);
    bool placed = false;
    for (const auto& o : scene["objects"]) placed = placed || o.value("prefab", "") == "SeletorRodas";
    if (!placed)
        scene["objects"].push_back(nlohmann::ordered_json::parse(R"({"id": "seletorRodas", "prefab": "SeletorRodas", "parent": "@vitrine"})"));
    fs::copy_file(kSource / "scenes" / "Menu.json", scenes() / "Menu.json");
    std::ofstream(scenes() / "Garagem.json") << scene.dump(2);
    const auto problems = checkScenes(gameRegistry(), scenes(), kSource / "config" / "avenida.json");
    for (const auto& p : problems) ADD_FAILURE() << p;
    const GameRun run = play("Garagem", "garagem_rodas.play", scenes());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(PlayScriptsTest, ClothesComeBackAfterTheGameRestarts) {
    const fs::path shipped = kSource / "scenes";
    const GameRun first = play("LojaRoupa", "loja_roupa_escolha.play", shipped);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const GameRun second = play("LojaRoupa", "loja_roupa_volta.play", shipped);
    EXPECT_EQ(second.exitCode, 0) << second.output;
}

// The car in use wears what was bought for it in the town's workshop, after a drive, after a
// restart on the same data folder; another car keeps its own box and shares the wheel model.
TEST_F(PlayScriptsTest, TheCarInUseKeepsWhatWasBoughtForIt) {
    const fs::path shipped = kSource / "scenes";
    const GameRun bought = play("Cidade", "cidade_carro_compra.play", shipped);
    ASSERT_EQ(bought.exitCode, 0) << bought.output;
    EXPECT_NE(bought.output.find("car 1 body hatch wheels 3 box 2 finish 0 metallic 0.80 shine 0.40 ride 0.25 trailer off\n"),
              std::string::npos)
        << bought.output;
    // What is stored comes back; the paint and the shine are the scene's again.
    const GameRun again = play("Cidade", "cidade_carro_volta.play", shipped);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("car 1 body hatch wheels 3 box 2 finish 0 metallic 0.30 shine 0.90 ride 0.25 trailer off\n"),
              std::string::npos)
        << again.output;
    const GameRun other = play("Garagem", "garagem_outro_carro.play", shipped);
    ASSERT_EQ(other.exitCode, 0) << other.output;
    EXPECT_NE(other.output.find("car 5 body esportivo wheels 3 box 0 "), std::string::npos) << other.output;
}

// The test drive's car shows the box bought for the car in use in the town's workshop, in the
// finish bought with it, as the town's car does; another car shows its own.
TEST_F(PlayScriptsTest, TheTestDriveCarWearsTheBoxBoughtForIt) {
    const fs::path shipped = kSource / "scenes";
    const GameRun bought = play("Cidade", "cidade_som_acabamento.play", shipped);
    ASSERT_EQ(bought.exitCode, 0) << bought.output;
    const GameRun drive = play("Controles", "controles_caixa.play", shipped);
    ASSERT_EQ(drive.exitCode, 0) << drive.output;
    EXPECT_NE(drive.output.find("car 1 body hatch wheels 0 box 3 finish 1 "), std::string::npos) << drive.output;
    EXPECT_NE(drive.output.find("car 5 body esportivo wheels 0 box 0 finish 1 "), std::string::npos) << drive.output;
}

TEST_F(PlayScriptsTest, AFailingExpectationFailsTheRun) {
    // The commands this subsystem adds report, and a wrong expectation makes the run fail.
    std::ofstream(root_ / "errado.play") << "frames 2\n"
                                            "expect-shown RodasGaragem == \"Roda05DF\"\n"
                                            "expect-material Pintura _Metallic == 0.5\n"
                                            "expect-texture Pintura == \"Nenhuma\"\n"
                                            "expect-slider RodasGaragem == 1\n"
                                            "slide Ninguem 0.5\n";
    const GameRun run = play("GaragemTeste", root_ / "errado.play", scenes());
    EXPECT_EQ(run.exitCode, 1);
    for (const char* line : {
             "errado.play:2: expected under 'RodasGaragem' \"Roda05DF\", drawn \"Roda00DF Roda00EF Roda00DT Roda00ET\"",
             "errado.play:3: no object named 'Pintura'",
             "errado.play:5: 'RodasGaragem' has no slider",
             "errado.play:6: no object named 'Ninguem'",
         })
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

TEST(CustomisationScenes, PassTheSceneCheck) {
    // Only this subsystem's scenes with the shipped prefabs, so other scenes do not enter it.
    std::string pattern = (fs::temp_directory_path() / "avenida-check-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    fs::copy(kSource / "scenes" / "prefabs", folder / "prefabs", fs::copy_options::recursive);
    fs::copy_file(kSource / "scenes" / "LojaRoupa.json", folder / "LojaRoupa.json");
    fs::copy_file(kSource / "scenes" / "Menu.json", folder / "Menu.json");
    for (const char* scene : {"OficinaTeste.json", "GaragemTeste.json"}) fs::copy_file(kHere / scene, folder / scene);
    const auto problems = checkScenes(gameRegistry(), folder, kSource / "config" / "avenida.json");
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_TRUE(problems.empty()) << all;
    std::error_code ec;
    fs::remove_all(folder, ec);
}

}  // namespace
}  // namespace av::test
