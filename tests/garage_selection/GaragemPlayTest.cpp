// The shipped garage scene, played by the built game from play scripts, and its contract.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "GarageFixture.hpp"
#include "platform/io/SceneChecker.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "platform/ui/Widgets.hpp"
#include "garage/CarCatalogue.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {
namespace {

const fs::path kHere = fs::path(AVENIDA_SOURCE_DIR) / "tests" / "garage_selection";


// The game, headless, on a fresh data folder; stdout and the log together.
GameRun play(const std::string& script, const std::string& extra = "") {
    // A new folder for each run, so no script sees cars or money left by another. It lives until
    // the game has returned.
    TempFolder data;
    std::vector<std::string> args{"--headless", "--scene", "Garagem", "--data-dir", data.path().string(), "--play",
                                  (kHere / script).string()};
    // An empty string would reach the game as an argument of its own, so it is left out.
    if (!extra.empty()) args.push_back(extra);
    return playGame(args);
}

// Counts matches that do not overlap, since the search goes on after the end of the last one: "aa"
// occurs twice in "aaaa". The text looked for must not be empty, or the search would not advance.
size_t occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

class GaragemPlay : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test's body from running, so without the built game these
        // tests count as skipped and not as failed.
        if (!haveGameBinary()) GTEST_SKIP() << kNeedsGameBinary;
    }
};

TEST_F(GaragemPlay, BuyAtPositionThreeWithAVideoAndStartWithIt) {
    const GameRun run = play("compra.play");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The script judges the play through the exit code. The count adds that the purchase was
    // logged exactly once, so a reward paid twice would fail here.
    EXPECT_EQ(occurrences(run.output, "Veiculo Comprado"), 1u) << run.output;
}

TEST_F(GaragemPlay, NothingLoadedWaitsUntilALaterReward) {
    const GameRun run = play("semanuncio.play");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(occurrences(run.output, "Veiculo Comprado"), 1u) << run.output;
}

TEST_F(GaragemPlay, GatesFollowTheConnectionAndTheRewardButtonPays) {
    const GameRun run = play("conexao.play");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(occurrences(run.output, "Recebeu Premio"), 1u) << run.output;
}

TEST_F(GaragemPlay, ARevisitShowsOnlyTheCurrentCarsPanel) {
    const GameRun run = play("revisita.play");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_F(GaragemPlay, OfflineOptionForcesNoConnection) {
    const GameRun run = play("offline.play", "--offline");
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(GaragemScene, PassesTheSceneCheck) {
    // Only the garage and the prefabs, so other scenes' state does not enter this check.
    TempFolder folder;
    const fs::path shipped = fs::path(AVENIDA_SOURCE_DIR) / "scenes";
    fs::copy(shipped / "prefabs", folder.path() / "prefabs", fs::copy_options::recursive);
    fs::copy_file(shipped / "Garagem.json", folder.path() / "Garagem.json");
    const auto problems = checkScenes(gameRegistry(), folder.path(), fs::path(AVENIDA_SOURCE_DIR) / "config" / "avenida.json");
    // Reports each problem as its own failure, so one run lists them all.
    for (const auto& p : problems) ADD_FAILURE() << p;
}

// The tyres drawn in the whole scene (a model's rim, spokes and hub are its children).
int tyresShown(Engine& engine) {
    int tyres = 0;
    for (const auto& o : engine.world().objects()) {
        const auto* shape = o->getComponent<MeshShape>();
        // A tyre is either the plain wheel shape or a model whose name starts with "pneu:". The
        // test on the object's name below narrows the count to road wheels, and hidden ones are
        // left out.
        const bool tyre = shape && (shape->shape == MeshKind::Wheel || shape->model.rfind("pneu:", 0) == 0);
        if (tyre && o->activeInHierarchy() && o->name().rfind("Roda", 0) == 0) ++tyres;
    }
    return tyres;
}

TEST(GaragemScene, EveryPositionShowsItsOwnCarOnExactlyFourWheels) {
    // The loop below takes the garage to stand at position 0 at first and moves on by one each
    // round, so the static selection must be back at its start.
    resetSharedState();
    EngineOptions options = quietOptions();
    Engine engine(gameRegistry(), options);
    ASSERT_TRUE(engine.scenes().loadNow("Garagem"));
    auto* garage = engine.world().findIncludingInactive("Garagem")->getComponent<SelectionCar>();
    ASSERT_NE(garage, nullptr);
    const CarCatalogue& catalogue = CarCatalogue::of(engine);
    const size_t positions = garage->Veiculos.size();
    EXPECT_EQ(positions, static_cast<size_t>(catalogue.count())) << "a showroom place for every car of the catalogue";
    // Holds the last index, so it is one less than the number of places. The lists checked next
    // are read with the same index p and must be equally long.
    EXPECT_EQ(garage->QuantidadeVeiculos, static_cast<float>(positions - 1));
    EXPECT_EQ(garage->painelbotoes.size(), positions);
    EXPECT_EQ(garage->BotoesComprar.size(), positions);
    EXPECT_EQ(garage->BotaoComeçar.size(), positions);
    for (size_t p = 0; p < positions; ++p) {
        // Lets the step made at the end of the last round, or the scene's first load, take effect
        // before anything is read.
        engine.frame(kFrame);
        GameObject& car = garage->Veiculos[p].get();
        EXPECT_EQ(car.name(), "Carro" + std::to_string(p + 1));
        ASSERT_TRUE(car.activeSelf()) << car.name();
        // Its body is the catalogue's, and the picker's wheels stand in for its own.
        const CarDescription& d = *catalogue.car(static_cast<int>(p));
        const CarBodyType& type = *catalogue.bodyType(d.bodyType);
        EXPECT_EQ(car.findChild("Carroceria")->getComponent<MeshShape>()->size, type.body) << car.name();
        EXPECT_EQ(car.findChild("Aerofolio")->activeSelf(), type.wing.has_value()) << car.name();
        // Counts over the whole world, so it fails if a car's own wheels stay visible beside the
        // picker's, or if another car's are still shown.
        EXPECT_EQ(tyresShown(engine), 4) << car.name();
        const auto* name = garage->painelbotoes[p]->findChild("NomeCarro" + std::to_string(p));
        ASSERT_NE(name, nullptr);
        // Positions count from 0 but the label counts from 1: position 0 reads "1", a middle dot
        // and the catalogue's name.
        EXPECT_EQ(name->getComponent<Text>()->text, std::to_string(p + 1) + " \u00b7 " + d.name);
        EXPECT_EQ(garage->ValorVeiculos->text, p == 0 ? "Preço: grátis" : "Preço: 1 vídeo");
        // Each position's buy and start buttons sit in its own panel.
        EXPECT_EQ(garage->BotoesComprar[p]->parent(), &garage->painelbotoes[p].get());
        EXPECT_EQ(garage->BotaoComeçar[p]->parent(), &garage->painelbotoes[p].get());
        // No step is made after the last position, where there is no further car.
        if (p + 1 < positions) garage->Proximo();
    }
}

}  // namespace
}  // namespace av::test
