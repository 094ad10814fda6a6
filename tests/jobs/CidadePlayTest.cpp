// The town's jobs and services played end to end by the built game, headless, from the play
// scripts beside this file: a delivery job from the draw to the payment, a truck freight driven
// in the truck, the fuel pump, the air suspension, the walker in the park, and every other
// service from its buttons; and the shipped demo tour from the menu.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/EngineTestSupport.hpp"

namespace av::test {
namespace {

const fs::path kSource(AVENIDA_SOURCE_DIR);
const fs::path kHere = kSource / "tests" / "jobs";

class CidadePlayTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!haveGameBinary()) GTEST_SKIP() << kNeedsGameBinary;
        if (!fs::exists(kSource / "scenes" / "Cidade.json")) GTEST_SKIP() << "the town scene scenes/Cidade.json is not there yet";
        std::string pattern = (fs::temp_directory_path() / "avenida-jobs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        data_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (!data_.empty()) fs::remove_all(data_, ec);
    }
    // The game on the shipped town with a fresh data folder; stdout and stderr together.
    GameRun play(const std::string& script, unsigned seed = 1) const {
        return playFile(kHere / script, "Cidade", seed);
    }
    GameRun playFile(const fs::path& script, const std::string& scene, unsigned seed = 1) const {
        return playGame({"--headless", "--locale", "pt_BR", "--scene", scene, "--seed", std::to_string(seed), "--data-dir",
                         (data_ / std::to_string(seed)).string(), "--play", script.string()});
    }

    fs::path data_;
};

TEST_P(CidadePlayTest, PlaysThrough) {
    const GameRun run = play(GetParam());
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Cidade, CidadePlayTest,
                         ::testing::Values("cidade_entrega.play", "cidade_gasolina.play", "cidade_suspensao.play",
                                           "cidade_pedestre.play", "cidade_servicos.play", "cidade_paineis.play",
                                           "cidade_anuncios.play", "cidade_origem.play"),
                         [](const auto& info) {
                             std::string name = fs::path(info.param).stem().string();
                             return name.substr(name.find('_') + 1);
                         });

// Each of the three freights, drawn by its seed, is driven in the truck from the pick-up to the
// delivery and paid; the car comes back with what it wore before the truck came, after the
// finish and after a cancel.
TEST_F(CidadePlayTest, EveryFreightIsDrivenInTheTruckAndTheCarComesBack) {
    std::set<std::string> paid;
    for (unsigned seed : {1u, 2u, 3u}) {
        const GameRun run = play("cidade_caminhao.play", seed);
        ASSERT_EQ(run.exitCode, 0) << "seed " << seed << ":\n" << run.output;
        std::vector<std::string> cars;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("car ", 0) == 0) cars.push_back(line);
            if (line.rfind("trabalhocaminhao job ", 0) == 0) paid.insert(line);
        }
        ASSERT_EQ(cars.size(), 4u) << run.output;
        EXPECT_NE(cars[0].find("body hatch wheels 4"), std::string::npos) << cars[0];
        EXPECT_NE(cars[1].find("body caminhao"), std::string::npos) << "in the truck: " << cars[1];
        EXPECT_EQ(cars[2], cars[0]) << "after the delivery";
        EXPECT_EQ(cars[3], cars[0]) << "after the cancel";
    }
    EXPECT_EQ(paid, (std::set<std::string>{"trabalhocaminhao job 0 paid 2200", "trabalhocaminhao job 1 paid 1800",
                                           "trabalhocaminhao job 2 paid 2600"}));
}

// Other seeds draw other jobs; whichever comes up is driven and paid.
TEST_F(CidadePlayTest, DeliveriesOfTheJobsOtherSeedsDraw) {
    for (unsigned seed : {2u, 3u, 4u}) {
        const GameRun run = play("cidade_entrega.play", seed);
        EXPECT_EQ(run.exitCode, 0) << "seed " << seed << ":\n" << run.output;
        EXPECT_NE(run.output.find("Trabalho job"), std::string::npos) << run.output;
    }
}

// The banner from the menu to the garage, back, and on into town, where it never shows.
TEST_F(CidadePlayTest, TheBannerFollowsTheMenusAndStaysOffTheRoad) {
    const GameRun run = playFile(kHere / "menu_banner.play", "Menu");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// The tour scripts/play shows where there is no display: menu, garage, a delivery, the pump,
// the workshop, the clothes shop and back.
TEST_F(CidadePlayTest, TheShippedDemoTourPlaysThrough) {
    const GameRun run = playFile(kSource / "scenes" / "demo.play", "Menu");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Done."), std::string::npos) << run.output;
}

}  // namespace
}  // namespace av::test
