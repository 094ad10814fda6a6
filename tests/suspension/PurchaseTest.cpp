// The air-suspension purchase: a key set to 1, and the suspension button shown only from a
// scene start that finds it so.
#include "customisation/comprarsuspensao.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"
#include "support/TempFolder.hpp"

namespace av::test {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},
  {"id": "botao", "name": "BotaoSuspensao", "active": true},
  {"id": "loja", "name": "LojaSuspensao", "components": [
    {"type": "comprarsuspensao", "botaosusp": "@botao", "key": "suspensaocarro3"}]}
]})";

// The scene's folder comes first, so that the game can start on it.
struct WithSuspensionScene {
    WithSuspensionScene() { folder.scene("Suspensao", kScene); }
    TempFolder folder{"avenida-susp"};
};

class PurchaseTest : protected WithSuspensionScene, public QuietGame {
protected:
    PurchaseTest() : QuietGame(folder.path(), "") {}
    // Loads the scene and runs its first frame; true when the button came out shown.
    bool cenaMostraBotao() {
        engine->scenes().loadNow("Suspensao");
        engine->frame(kFrame);
        return engine->world().findIncludingInactive("BotaoSuspensao")->activeSelf();
    }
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
