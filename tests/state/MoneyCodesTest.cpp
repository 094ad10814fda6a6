// Money codes typed into a field. codigodinheiro pays 900000 and closes its panel;
// dinheirocodigo pays 100000 and empties its field; its default code is configuration.
#include <regex>

#include "platform/ui/Button.hpp"
#include "platform/ui/ObjectSwitch.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/EngineTestSupport.hpp"
#include "state/DataGame.hpp"
#include "state/codigodinheiro.hpp"
#include "state/dinheirocodigo.hpp"

namespace av::test {
namespace {

// Both arguments are pasted into the JSON as they are. painelCodigo must bring its own quotes, as
// in "\"x\"", and cdgField is either empty or a comma followed by a whole member. Left empty, the
// component has no cdg in the scene and takes the configured default.
std::string sceneWithCodes(const std::string& painelCodigo, const std::string& cdgField) {
    return R"({"objects": [
  {"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},
  {"id": "open", "name": "Abrir", "components": [{"type": "ObjectSwitch", "target": "@panel"}]},
  {"id": "panel", "name": "Painel", "children": [
    {"id": "field", "name": "Campo", "components": [{"type": "InputField"}]},
    {"id": "confirm", "name": "Confirmar", "components": [
      {"type": "Button", "onClick": [{"target": "@codes#codigodinheiro", "call": "gerarcodigo"}]}]}]},
  {"id": "codes", "name": "Codigos", "components": [
    {"type": "codigodinheiro", "codigo": )" +
           painelCodigo + R"(, "texto": "@field#InputField", "canvas": "@panel"}]},
  {"id": "giftField", "name": "CampoPresente", "components": [{"type": "InputField"}]},
  {"id": "giftButton", "name": "BotaoPresente", "components": [{"type": "Button"}]},
  {"id": "gift", "name": "Presente", "components": [
    {"type": "dinheirocodigo", "codigo": "@giftField#InputField", "gerar": "@giftButton#Button")" +
           cdgField + R"(}]}
]})";
}

// start() must run before any other helper, because engine is null until then. The folder is
// declared before the engine, so it is destroyed after it and outlives the engine that reads
// scenes from it.
class MoneyCodes : public EngineTest {
protected:
    // The ASSERT only leaves start(), not the calling test. The frame after loading belongs to the
    // setup: tests look at cdg and at the gift button's listener right after it.
    void start(const std::string& painelCodigo = "\"avenida900mil\"", const std::string& cdgField = "",
               const fs::path& config = shippedConfig()) {
        folder.scene("Codigos", sceneWithCodes(painelCodigo, cdgField));
        engine = makeEngine(folder.path(), "pt_BR", config);
        ASSERT_TRUE(engine->scenes().loadNow("Codigos"));
        frames(*engine, 1);
    }
    // The press is only queued, so the frame is what lets it take effect before the caller's
    // expectations run.
    void press(const std::string& buttonObject) {
        engine->queuePress(component<Button>(*engine, buttonObject));
        frames(*engine, 1);
    }
    void typePanel(const std::string& text) { component<InputField>(*engine, "Campo").setText(text); }
    void typeGift(const std::string& text) { component<InputField>(*engine, "CampoPresente").setText(text); }
    std::string panelText() { return component<InputField>(*engine, "Campo").text; }
    std::string giftText() { return component<InputField>(*engine, "CampoPresente").text; }
    bool panelShown() { return object(*engine, "Painel").activeSelf(); }
    // Opens the panel as the scene does, through the ObjectSwitch whose target it is. Needed
    // before a repeated panel attempt, since each confirmation closes the panel.
    void reopenPanel() {
        component<ObjectSwitch>(*engine, "Abrir").Show();
        frames(*engine, 1);
    }
    std::string configuredCode() { return engine->config().get("codigoDinheiroPadrao"); }

    TempFolder folder;
    std::unique_ptr<Engine> engine;
};

TEST_F(MoneyCodes, ThePanelCodePaysNineHundredThousandAndClosesThePanel) {
    start();
    typePanel("avenida900mil");
    press("Confirmar");
    // Result is a static member of DataGame; comparing it with a whole amount relies on it being
    // zero after start().
    EXPECT_EQ(DataGame::Result, 900000.0f);
    EXPECT_FALSE(panelShown());
    EXPECT_EQ(panelText(), "avenida900mil");
    // Any number of times.
    reopenPanel();
    // The code is still in the field, so it is not typed again. Payments add up: 900000 + 900000 =
    // 1800000.
    press("Confirmar");
    EXPECT_EQ(DataGame::Result, 1800000.0f);
    frames(*engine, 1);
    EXPECT_EQ(engine->store().getFloat("Dinheiro"), 0.0f) << "no money display here: nothing saves it";
}

TEST_F(MoneyCodes, ThePanelComparesExactly) {
    struct Case {
        std::string typed;
        float paid;
    };
    // Each wrong entry is one step away from the code: a space at either end, other letter case,
    // one character less, one more. Trimming or case folding in the comparison would make one of
    // them pay.
    const std::vector<Case> cases = {{"avenida900mil", 900000},  {"avenida900mil ", 0}, {" avenida900mil", 0},
                                     {"AVENIDA900MIL", 0},       {"Avenida900mil", 0},  {"avenida900mi", 0},
                                     {"avenida900mill", 0},      {"", 0}};
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.typed + "'");
        // Payments accumulate, so the sum is cleared for each case; otherwise the 900000 of the
        // first would show up in all the later ones.
        DataGame::Result = 0.0f;
        reopenPanel();
        typePanel(c.typed);
        press("Confirmar");
        EXPECT_EQ(DataGame::Result, c.paid);
        EXPECT_FALSE(panelShown()) << "the panel closes whatever the outcome";
        EXPECT_EQ(panelText(), c.typed) << "the typed text stays";
    }
}

TEST_F(MoneyCodes, AWrongPanelCodeLeavesItsTextForTheNextOpening) {
    start();
    typePanel("errado");
    press("Confirmar");
    EXPECT_FALSE(panelShown());
    reopenPanel();
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(panelText(), "errado");
    EXPECT_EQ(DataGame::Result, 0.0f);
}

// Equality is the whole rule for the panel, so two empty texts match and pay. The gift code
// behaves differently, see WithoutAConfiguredDefaultNoGiftCodePays.
TEST_F(MoneyCodes, AnEmptyPanelCodeAndAnEmptyFieldPay) {
    start("\"\"");
    press("Confirmar");
    EXPECT_EQ(DataGame::Result, 900000.0f);
    EXPECT_FALSE(panelShown());
}

TEST_F(MoneyCodes, TheGiftCodeComesFromTheConfiguration) {
    start();
    const std::string code = configuredCode();
    // regex_match has to cover the whole string, so a longer code fails as well as a shorter one.
    EXPECT_TRUE(std::regex_match(code, std::regex("[a-z0-9]{12}"))) << "a 12-character default: '" << code << "'";
    EXPECT_EQ(component<dinheirocodigo>(*engine, "Presente").cdg, code);
    typeGift(code);
    press("BotaoPresente");
    EXPECT_EQ(DataGame::Result, 100000.0f);
    EXPECT_EQ(giftText(), "");
    // Typed again and confirmed again: paid again.
    typeGift(code);
    press("BotaoPresente");
    EXPECT_EQ(DataGame::Result, 200000.0f);
    EXPECT_EQ(giftText(), "");
}

TEST_F(MoneyCodes, TheGiftCodeComparesExactlyAndEmptiesTheField) {
    start();
    const std::string code = configuredCode();
    // This variant differs from the code only if the code has a letter. A default made of digits
    // alone would match it, pay, and fail the test.
    std::string upper = code;
    // The cast to unsigned char is required: toupper is undefined for negative char values.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Result is not cleared between the attempts because none may pay; a single payment would fail
    // that attempt and the ones after it.
    for (const std::string& typed : {code + " ", " " + code, upper, code.substr(1), std::string()}) {
        SCOPED_TRACE("'" + typed + "'");
        typeGift(typed);
        press("BotaoPresente");
        EXPECT_EQ(DataGame::Result, 0.0f);
        EXPECT_EQ(giftText(), "");
    }
}

TEST_F(MoneyCodes, ASceneMayReplaceTheDefaultGiftCode) {
    // The panel code is mere filler here. The second argument starts with the comma that joins it
    // to the member before it.
    start("\"x\"", R"(, "cdg": "outrocodigo1")");
    EXPECT_EQ(component<dinheirocodigo>(*engine, "Presente").cdg, "outrocodigo1");
    // The configured code is tried first to show that the scene's cdg replaces it instead of being
    // accepted beside it.
    typeGift(configuredCode());
    press("BotaoPresente");
    EXPECT_EQ(DataGame::Result, 0.0f);
    typeGift("outrocodigo1");
    press("BotaoPresente");
    EXPECT_EQ(DataGame::Result, 100000.0f);
}

TEST_F(MoneyCodes, AnotherConfiguredDefaultIsTheOneAccepted) {
    // The folder exists before start(), so the configuration can be written there first and its
    // path handed to the engine.
    const fs::path config = folder.write("config.json", R"({"codigoDinheiroPadrao": "abc123def456"})");
    start("\"x\"", "", config);
    typeGift("abc123def456");
    press("BotaoPresente");
    EXPECT_EQ(DataGame::Result, 100000.0f);
}

TEST_F(MoneyCodes, WithoutAConfiguredDefaultNoGiftCodePays) {
    // Otherwise the empty field, emptied after every attempt, would pay at every press.
    const fs::path config = folder.write("config.json", R"({"linkYouTube": "https://example.com/"})");
    start("\"x\"", "", config);
    EXPECT_EQ(component<dinheirocodigo>(*engine, "Presente").cdg, "");
    for (int n = 0; n < 3; ++n) press("BotaoPresente");
    EXPECT_EQ(DataGame::Result, 0.0f);
}

TEST_F(MoneyCodes, TheGiftButtonCarriesTheListenerFromTheSceneStart) {
    start();
    const Button& b = component<Button>(*engine, "BotaoPresente");
    // The scene gives this button no onClick, so its single listener must have been added by
    // dinheirocodigo itself.
    EXPECT_TRUE(b.calls("dinheirocodigo", "gerarcodigo"));
    EXPECT_EQ(b.listeners().size(), 1u);
    // More frames would raise the count if the listener were added on every update.
    frames(*engine, 5);
    EXPECT_EQ(b.listeners().size(), 1u) << "added once";
}

TEST_F(MoneyCodes, CodesNeverReachTheLog) {
    start();
    const std::string code = configuredCode();
    // Right and wrong attempts, a broken panel, a scene reload, a quit.
    typeGift(code);
    press("BotaoPresente");
    // This wrong attempt contains the whole code, so the search below would also find it if failed
    // attempts were logged.
    typeGift(code + "x");
    press("BotaoPresente");
    typePanel("avenida900mil");
    press("Confirmar");
    // Clearing the reference makes the next confirmation fail inside the component, which forces a
    // log line from the very code that handles the secret text.
    component<codigodinheiro>(*engine, "Codigos").texto = Ref<InputField>();
    reopenPanel();
    press("Confirmar");  // fails on the missing field: logged, without the code
    engine->scenes().loadScene("Codigos");
    frames(*engine, 2);
    engine->shutdown();
    // Proves that the failure was logged; without it the loop could pass simply because the
    // component wrote nothing.
    ASSERT_FALSE(logLinesWith(*engine, "codigodinheiro on 'Codigos' failed").empty());
    for (const auto& line : engine->log().lines()) {
        EXPECT_EQ(line.find(code), std::string::npos) << line;
        EXPECT_EQ(line.find("avenida900mil"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace av::test
