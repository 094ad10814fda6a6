// Menu (scene changes, quit) and webbuton (the publisher's two links), and the
// shipped Menu scene that carries them.
#include <map>

#include "garage/Menu.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/EngineTestSupport.hpp"
#include "platform/ui/Notice.hpp"
#include "state/bonusdiario.hpp"
#include "state/DataGame.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {
namespace {

// A small scene with one button for each call under test. A target such as "@menu#Menu" names an
// object by its id and then one of its components by type, so a press goes through the same
// binding a real scene uses. "Nenhuma" is asked for on purpose although the fixture writes no
// scene of that name.
const char* kMenu = R"({"objects": [
  {"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},
  {"id": "menu", "name": "Menu", "components": [{"type": "Menu"}, {"type": "webbuton"}]},
  {"id": "label", "name": "SoNoMenu", "components": [{"type": "Text", "text": "menu"}]},
  {"id": "d", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": "@label#Text"}]},
  {"id": "toB", "name": "ParaB", "components": [
    {"type": "Button", "onClick": [{"target": "@menu#Menu", "call": "ChangeScene", "arg": "B"}]}]},
  {"id": "toMenu", "name": "ParaMenu", "components": [
    {"type": "Button", "onClick": [{"target": "@menu#Menu", "call": "ChangeScene", "arg": "Menu"}]}]},
  {"id": "toNowhere", "name": "ParaNenhuma", "components": [
    {"type": "Button", "onClick": [{"target": "@menu#Menu", "call": "ChangeScene", "arg": "Nenhuma"}]}]},
  {"id": "quit", "name": "Sair", "components": [
    {"type": "Button", "onClick": [{"target": "@menu#Menu", "call": "fecharapp"}]}]},
  {"id": "yt", "name": "YouTube", "components": [
    {"type": "Button", "onClick": [{"target": "@menu#webbuton", "call": "btnYT"}]}]},
  {"id": "insta", "name": "Instagram", "components": [
    {"type": "Button", "onClick": [{"target": "@menu#webbuton", "call": "btnInsta"}]}]}
]})";

// Tests of Menu and webbuton on the small scene. The engine is built by start() and not by SetUp,
// so a test can first choose a configuration, or build an engine with options of its own.
class MenuScene : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder.scene("Menu", kMenu);
        // Scene B holds nothing but this one object, and its name is not used in Menu. Finding
        // "SoNaB" or "SoNoMenu" in the world therefore tells which scene's objects are there.
        folder.scene("B", R"({"objects": [{"id": "b", "name": "SoNaB"}]})");
    }
    // Replaces the engine of an earlier call, so a test may call it in a loop and get empty lists
    // of links each time. loadNow puts the scene in place at once; the frame after it lets the
    // components run before the first press.
    void start(const fs::path& config = shippedConfig()) {
        engine = makeEngine(folder.path(), "pt_BR", config);
        ASSERT_TRUE(engine->scenes().loadNow("Menu"));
        frames(*engine, 1);
    }
    // The press is queued and handled by the one frame run here, so what the handler does itself
    // can be checked on return. What it asks for at a later frame, such as a scene change, needs
    // another frame from the test.
    void press(const std::string& name) {
        engine->queuePress(component<Button>(*engine, name));
        frames(*engine, 1);
    }
    // The list belongs to the engine in use and grows with each link opened. A reference to it
    // must not be kept across start(), which replaces that engine.
    const std::vector<std::string>& opened() { return engine->application().openedUrls(); }

    // Declared before the engine so that it is destroyed after it: members go in reverse order,
    // and the engine reads its scenes from this folder.
    TempFolder folder;
    std::unique_ptr<Engine> engine;
};

TEST_F(MenuScene, ChangeSceneLoadsTheNamedSceneAtTheNextFrame) {
    start();
    press("ParaB");
    // The frame that handled the press has already run, and Menu is still the active scene. The
    // change waits for the next frame, so the handler's own objects are not taken away while it
    // runs.
    EXPECT_EQ(engine->scenes().activeScene(), "Menu") << "asked for in this frame";
    EXPECT_NE(engine->world().find("SoNoMenu"), nullptr);
    frames(*engine, 1);
    EXPECT_EQ(engine->scenes().activeScene(), "B");
    EXPECT_EQ(engine->world().find("SoNoMenu"), nullptr);
    EXPECT_NE(engine->world().find("SoNaB"), nullptr);
    // B declares no DATA object, so the one found here can only have come over from Menu.
    EXPECT_NE(engine->world().findWithTag("DATA"), nullptr) << "the DATA object is kept";
}

TEST_F(MenuScene, ChangeSceneToAnUnknownNameLogsAndStays) {
    start();
    press("ParaNenhuma");
    // One frame would be enough for a known scene to be loaded; the second shows that nothing is
    // changed late either.
    frames(*engine, 2);
    EXPECT_EQ(engine->scenes().activeScene(), "Menu");
    EXPECT_NE(engine->world().find("SoNoMenu"), nullptr);
    EXPECT_EQ(logLinesWith(*engine, "Scene 'Nenhuma' is not in the game; staying in 'Menu'").size(), 1u);
}

TEST_F(MenuScene, ChangeSceneToTheSceneShownReloadsItAndKeepsTheStatics) {
    start();
    DataGame::Result = 640.0f;
    DataGame::RodasIndex = 2;
    frames(*engine, 1);
    // The reloaded scene's DATA may run the pass again: what is stored comes back, and the
    // display has saved the balance; a wheel index is stored by the wheel shop.
    engine->store().setInt("WheelTransform", 2);
    // A search by name after the reload finds the new label and cannot tell it from the old one.
    // The Ref follows the old object itself, so it shows whether that one was really destroyed.
    Ref<GameObject> oldLabel = engine->world().find("SoNoMenu")->ref();
    GameObject& gate = engine->world().createObject("Portao");  // kept, as the connection gates are
    gate.keepAcrossLoads();
    press("ParaMenu");
    frames(*engine, 1);
    EXPECT_FALSE(oldLabel.valid()) << "its objects are created again";
    EXPECT_NE(engine->world().find("SoNoMenu"), nullptr);
    // Compares addresses: the same object must have come through the load, not another one with
    // its name.
    EXPECT_EQ(engine->world().find("Portao"), &gate);
    // The old DATA is kept across the load and the scene file declares another, so a count of one
    // shows that the two did not end up side by side.
    EXPECT_EQ(engine->world().findAllWithTag("DATA").size(), 1u);
    EXPECT_EQ(DataGame::Result, 640.0f);
    EXPECT_EQ(DataGame::RodasIndex, 2);
    EXPECT_EQ(engine->scenes().activeScene(), "Menu");
}

TEST_F(MenuScene, FecharappAsksToQuitAndWritesNothing) {
    start();
    // A copy taken before the press. The comparison of key lists below finds added or removed
    // keys, and the values saved next find a changed value under an unchanged key.
    const auto keys = engine->store().keys();
    std::map<std::string, float> values;
    for (const auto& k : keys) values[k] = engine->store().getFloat(k);
    press("Sair");
    EXPECT_TRUE(engine->application().quitRequested());
    EXPECT_EQ(engine->store().keys(), keys);
    for (const auto& k : keys) EXPECT_EQ(engine->store().getFloat(k), values[k]) << k;
}

TEST_F(MenuScene, FecharappCommitsNothingItself) {
    TempFolder data("avenida-menu");
    EngineOptions options = quietOptions();
    options.sceneFolder = folder.path();
    // start() takes no data folder, so this test builds its engine by hand. The folder gives the
    // store somewhere to commit to, which makes the commit count worth checking.
    options.dataDir = data.path();
    engine = std::make_unique<Engine>(gameRegistry(), options);
    ASSERT_TRUE(engine->scenes().loadNow("Menu"));
    frames(*engine, 1);
    // Work still under way from the scene's start must end before the count is read. Otherwise its
    // commit could land after the reading and be counted against the quit button.
    engine->store().waitIdle();
    const auto commits = engine->store().stats().commits;
    press("Sair");
    // Waits again so that a commit set off by the press would have been counted by now. Without it
    // the test could pass merely by reading too early.
    engine->store().waitIdle();
    EXPECT_TRUE(engine->application().quitRequested());
    EXPECT_EQ(engine->store().stats().commits, commits);
}

TEST_F(MenuScene, TheYouTubeLinkAsksToSubscribe) {
    start();
    press("YouTube");
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened()[0], engine->config().get("linkYouTube"));
    EXPECT_NE(opened()[0].find("sub_confirmation=1"), std::string::npos) << opened()[0];
    // rfind with position 0 can match only at the start of the text, so this is a test for the
    // prefix.
    EXPECT_EQ(opened()[0].rfind("https://", 0), 0u);
    EXPECT_EQ(logLinesWith(*engine, "Open link: " + opened()[0]).size(), 1u) << "headless records and logs it";
    press("Instagram");
    // The list holds both links by now: the YouTube one stays at index 0 and the new one is at
    // index 1.
    ASSERT_EQ(opened().size(), 2u);
    EXPECT_EQ(opened()[1], engine->config().get("linkInstagram"));
    EXPECT_NE(opened()[1].find("instagram.com"), std::string::npos) << opened()[1];
}

TEST_F(MenuScene, TheSubscriptionQueryIsAddedToAConfiguredLinkWithoutIt) {
    struct Case {
        std::string configured;
        std::string opened;
    };
    // The three forms a link can have: without a query the parameter is joined with "?", after
    // "?feature=x" it is joined with "&", and a link that already carries it is opened unchanged.
    const std::vector<Case> cases = {
        {"https://www.youtube.com/@canal", "https://www.youtube.com/@canal?sub_confirmation=1"},
        {"https://www.youtube.com/@canal?feature=x", "https://www.youtube.com/@canal?feature=x&sub_confirmation=1"},
        {"https://www.youtube.com/@canal?sub_confirmation=1", "https://www.youtube.com/@canal?sub_confirmation=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.configured);
        const fs::path config = folder.write("config.json", "{\"linkYouTube\": \"" + c.configured +
                                                                "\", \"linkInstagram\": \"https://www.instagram.com/x/\"}");
        // A new engine for each case reads the file just written and begins with no opened links,
        // which is why the size is 1 in every round and not 1, 2, 3.
        start(config);
        press("YouTube");
        ASSERT_EQ(opened().size(), 1u);
        EXPECT_EQ(opened()[0], c.opened);
    }
}

// --- The shipped Menu scene ---

class ShippedMenu : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine = makeEngine(shippedScenes(), "pt_BR");
        ASSERT_TRUE(engine->scenes().loadNow("Menu"));
        frames(*engine, 1);
    }
    // Finds a button by what it calls, so the tests do not depend on its name or place in the
    // scene. Buttons that cannot be pressed are passed over: null means that no such button exists
    // or that none can be pressed now. Callers that dereference the result rely on one being
    // there.
    Button* buttonCalling(const std::string& type, const std::string& op) {
        for (Button* b : engine->world().findAllComponents<Button>())
            if (b->pressable() && b->calls(type, op)) return b;
        return nullptr;
    }
    std::unique_ptr<Engine> engine;
};

TEST_F(ShippedMenu, CarriesDataDisplayCodesSceneButtonsQuitLinksAndTheDaysBonus) {
    EXPECT_EQ(engine->world().findAllWithTag("DATA").size(), 1u);
    EXPECT_NE(engine->world().findFirstComponent<Menu>(), nullptr);
    EXPECT_NE(engine->world().findFirstComponent<webbuton>(), nullptr);
    for (const auto& [type, op] : std::vector<std::pair<std::string, std::string>>{
             {"Menu", "fecharapp"}, {"webbuton", "btnYT"}, {"webbuton", "btnInsta"}, {"bonusdiario", "receber"},
             {"dinheirocodigo", "gerarcodigo"}})
        EXPECT_NE(buttonCalling(type, op), nullptr) << type << "." << op;
    // The fixed charges and rewards sit at the places they pay for, not in the menu.
    for (Button* b : engine->world().findAllComponents<Button>())
        for (const auto& binding : b->onClick) EXPECT_NE(binding.targetType, "Dinheiro") << b->gameObject().name();
    // Scene buttons name scenes by string; every one the Menu names is a scene of the game
    // or one a later issue adds (the loader's error then keeps the Menu running).
    size_t sceneButtons = 0;
    for (Button* b : engine->world().findAllComponents<Button>())
        for (const auto& binding : b->onClick)
            if (binding.targetType == "Menu" && binding.call == "ChangeScene") {
                ++sceneButtons;
                EXPECT_FALSE(std::get<std::string>(binding.arg).empty());
            }
    // The loop above would also pass with no scene button at all; this makes sure it had something
    // to check.
    EXPECT_GE(sceneButtons, 1u);
    // The escape takes exactly four hex digits, so the text is "R$", a no-break space (U+00A0) and
    // then the digit 0.
    EXPECT_EQ(component<Text>(*engine, "Saldo").text, "R$\u00A00");
    EXPECT_EQ(engine->failures().totalFailures(), 0u);
}

// The bonus pays once a day: a second press the same day is refused, and the next day pays.
TEST_F(ShippedMenu, ItsDaysBonusAndItsGiftCodeWork) {
    // Looked up once and kept. After the payment the button cannot be pressed, and buttonCalling
    // would then return null for it.
    Button& bonus = *buttonCalling("bonusdiario", "receber");
    engine->queuePress(bonus);
    frames(*engine, 2);
    EXPECT_EQ(DataGame::Result, 35000.0f);
    EXPECT_EQ(component<Text>(*engine, "Saldo").text, "R$\u00A035.000");
    EXPECT_EQ(engine->store().getFloat("Dinheiro"), 35000.0f);
    EXPECT_FALSE(bonus.pressable()) << "received today";
    EXPECT_EQ(component<Text>(*engine, "BotaoBonus").text, "Bônus recebido: volte amanhã");
    // Called directly because the button no longer takes a press. This checks that the component
    // itself refuses a second payment and does not rely on the button being disabled.
    component<bonusdiario>(*engine, "BonusDiario").receber();
    EXPECT_EQ(DataGame::Result, 35000.0f) << "not twice in a day";
    EXPECT_EQ(logLinesWith(*engine, "Aviso: O bônus de hoje já foi recebido").size(), 1u);
    // Moves the stored day to yesterday, which stands in for a night passing. The next payment
    // then takes the balance from 35000 to 70000.
    engine->store().setInt("BonusDiario", bonusdiario::hoje() - 1);
    frames(*engine, 1);
    ASSERT_TRUE(bonus.pressable()) << "a new day";
    engine->queuePress(bonus);
    frames(*engine, 1);
    EXPECT_EQ(DataGame::Result, 70000.0f);

    component<InputField>(*engine, "CampoPresente").setText("errado");
    engine->queuePress(*buttonCalling("dinheirocodigo", "gerarcodigo"));
    frames(*engine, 1);
    EXPECT_EQ(DataGame::Result, 70000.0f);
    EXPECT_EQ(component<Notice>(*engine, "Avisos").lines().back(), "Código inválido") << "told on screen";
    // The code is read from the configuration, so the test still holds if the configured code
    // changes. It pays 100000 on top of 70000, hence 170000 below.
    component<InputField>(*engine, "CampoPresente").setText(engine->config().get("codigoDinheiroPadrao"));
    engine->queuePress(*buttonCalling("dinheirocodigo", "gerarcodigo"));
    frames(*engine, 1);
    EXPECT_EQ(DataGame::Result, 170000.0f);
}

TEST_F(ShippedMenu, ReloadingItselfLeavesOneDataAndTheBalance) {
    DataGame::Result = 2000.0f;
    // Lets the running scene see the balance set from outside before the reload, since the reload
    // can read the stored values back.
    frames(*engine, 1);
    component<Menu>(*engine, "Menu").ChangeScene("Menu");
    // The first frame carries out the scene change, and the second gives the new scene's display
    // time to write the balance.
    frames(*engine, 2);
    EXPECT_EQ(engine->world().findAllWithTag("DATA").size(), 1u);
    EXPECT_EQ(DataGame::Result, 2000.0f);
    EXPECT_EQ(component<Text>(*engine, "Saldo").text, "R$\u00A02.000");
}

TEST_F(ShippedMenu, ItsCodeFieldsTakeACodeWithATrailingSpaceAndDoNotPayForIt) {
    // The comparison is exact; the fields must not cut the typed text down to a code that pays.
    const std::string gift = engine->config().get("codigoDinheiroPadrao");
    // Two near misses: the added space would pay if the field or the check trimmed the text, and
    // the added "0" would pay if the field cut it to the code's length.
    for (const std::string& typed : {gift + " ", gift + "0"}) {
        component<InputField>(*engine, "CampoPresente").setText(typed);
        engine->queuePress(*buttonCalling("dinheirocodigo", "gerarcodigo"));
        frames(*engine, 1);
        EXPECT_EQ(DataGame::Result, 0.0f) << "'" << typed << "'";
    }
    // This switch is pressed before the second code's button is looked up, because buttonCalling
    // finds a button only while it can be pressed.
    engine->queuePress(*buttonCalling("ObjectSwitch", "Show"));
    frames(*engine, 1);
    component<InputField>(*engine, "CampoCodigo").setText("avenida900mil ");
    engine->queuePress(*buttonCalling("codigodinheiro", "gerarcodigo"));
    frames(*engine, 1);
    EXPECT_EQ(DataGame::Result, 0.0f);
    // The space is still in the field, so the refusal came from comparing the full text.
    EXPECT_EQ(component<InputField>(*engine, "CampoCodigo").text, "avenida900mil ");
}

}  // namespace
}  // namespace av::test
