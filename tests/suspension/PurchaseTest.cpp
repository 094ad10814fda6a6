// The air-suspension purchase: a key set to 1, and the suspension button shown only from a
// scene start that finds it so.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "customisation/comprarsuspensao.hpp"
#include "jobs/JobsFixture.hpp"

namespace av::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kScene = R"({"objects": [
  {"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},
  {"id": "botao", "name": "BotaoSuspensao", "active": true},
  {"id": "loja", "name": "LojaSuspensao", "components": [
    {"type": "comprarsuspensao", "botaosusp": "@botao", "key": "suspensaocarro3"}]}
]})";

class PurchaseTest : public ::testing::Test {
protected:
    PurchaseTest() {
        resetSharedState();
        std::string pattern = (fs::temp_directory_path() / "avenida-susp-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        std::ofstream(folder / "Suspensao.json") << kScene;
        EngineOptions options;
        options.echoLog = false;
        options.configFile = "";
        options.sceneFolder = folder;
        engine = std::make_unique<Engine>(options);
    }
    ~PurchaseTest() override {
        engine.reset();
        fs::remove_all(folder);
        resetSharedState();
    }
    // Loads the scene and runs its first frame; true when the button came out shown.
    bool cenaMostraBotao() {
        engine->scenes().loadNow("Suspensao");
        engine->frame(kFrame);
        return engine->world().findIncludingInactive("BotaoSuspensao")->activeSelf();
    }

    fs::path folder;
    std::unique_ptr<Engine> engine;
};

TEST_F(PurchaseTest, OnlyAStoredOneCountsAsBought) {
    EXPECT_FALSE(cenaMostraBotao()) << "absent";
    for (int stored : {0, 2, -1, 1}) {
        SCOPED_TRACE(stored);
        engine->store().setInt("suspensaocarro3", stored);
        EXPECT_EQ(cenaMostraBotao(), stored == 1);
    }
    engine->store().setFloat("suspensaocarro3", 1.0f);
    EXPECT_FALSE(cenaMostraBotao()) << "a float 1 is not the integer the purchase writes";
}

TEST_F(PurchaseTest, ThePurchaseShowsTheButtonFromTheNextSceneStart) {
    ASSERT_FALSE(cenaMostraBotao());
    auto* loja = engine->world().find("LojaSuspensao")->getComponent<comprarsuspensao>();
    loja->comprarsusp();
    EXPECT_EQ(engine->store().getInt("suspensaocarro3"), 1);
    engine->frame(kFrame);
    EXPECT_FALSE(engine->world().findIncludingInactive("BotaoSuspensao")->activeSelf());
    EXPECT_TRUE(cenaMostraBotao());
    EXPECT_FALSE(engine->store().hasKey("suspensaocarro1")) << "only this scene's key";
}

}  // namespace
}  // namespace av::test
