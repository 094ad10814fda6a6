// The play-script language, command by command, run in-process on a scene of the test's own.
#include <sstream>

#include "platform/play/PlayScript.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/EngineTestSupport.hpp"
#include "state/DataGame.hpp"
#include "support/GameRegistry.hpp"

namespace av::test {
namespace {

// DATA, a money display, a panel of buttons (one hidden, one not interactable), a code panel.
const char* kScene = R"({"objects": [
  {"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},
  {"id": "saldo", "name": "Saldo", "components": [{"type": "Text", "fontSize": 24.1}]},
  {"id": "dinheiro", "name": "Dinheiro", "components": [{"type": "Dinheiro", "MoneyUI": "@saldo#Text"}]},
  {"id": "hidden", "name": "Escondido", "active": false, "components": [
    {"type": "Button", "onClick": [{"target": "@dinheiro#Dinheiro", "call": "DINHEIROPOW"}]}]},
  {"id": "locked", "name": "Travado", "components": [
    {"type": "Button", "interactable": false, "onClick": [{"target": "@dinheiro#Dinheiro", "call": "DINHEIROPOW"}]}]},
  {"id": "gas", "name": "Gasolina", "components": [
    {"type": "Button", "onClick": [{"target": "@dinheiro#Dinheiro", "call": "GASOLINA"}]}]},
  {"id": "gas2", "name": "Gasolina2", "components": [
    {"type": "Button", "onClick": [{"target": "@dinheiro#Dinheiro", "call": "GASOLINA"}]}]},
  {"id": "bonus", "name": "Bonus", "components": [
    {"type": "Button", "onClick": [{"target": "@dinheiro#Dinheiro", "call": "DINHEIROPOW"}]}]},
  {"id": "lockedOnly", "name": "SoTravado", "components": [
    {"type": "Button", "interactable": false, "onClick": [{"target": "@dinheiro#Dinheiro", "call": "oficina"}]}]},
  {"id": "panel", "name": "Painel", "children": [
    {"id": "field", "name": "Campo", "components": [{"type": "InputField"}]},
    {"id": "confirm", "name": "Confirmar", "components": [
      {"type": "Button", "onClick": [{"target": "@codes#codigodinheiro", "call": "gerarcodigo"}]}]}]},
  {"id": "codes", "name": "Codigos", "components": [
    {"type": "codigodinheiro", "codigo": "abc 123", "texto": "@field#InputField", "canvas": "@panel"}]},
  {"id": "giftField", "name": "CampoPresente", "components": [{"type": "InputField"}]},
  {"id": "giftButton", "name": "BotaoPresente", "components": [{"type": "Button"}]},
  {"id": "gift", "name": "Presente", "components": [
    {"type": "dinheirocodigo", "codigo": "@giftField#InputField", "gerar": "@giftButton#Button", "cdg": "presente1234"}]}
]})";

// Gives each test an engine on the scene above. The engine lives through the whole test, so
// balance, store and frame count carry over from one run() to the next, while the output and the
// script object are replaced at every run(). Many expected numbers below depend on the runs before
// them.
class PlayLanguage : public EngineTest {
protected:
    // The base class is set up first, and both scene files are written before the engine that
    // reads them is made. If the load fails, the ASSERT makes GoogleTest skip the test's body.
    void SetUp() override {
        EngineTest::SetUp();
        folder.scene("Teste", kScene);
        // A second scene whose single object does not exist in the first, so finding it by name
        // proves that the scene changed.
        folder.scene("Outra", R"({"objects": [{"id": "x", "name": "SoNaOutra"}]})");
        engine = makeEngine(folder.path(), "pt_BR");
        ASSERT_TRUE(engine->scenes().loadNow("Teste"));
    }
    // Parses and runs a script; the output lands in `out`.
    bool run(const std::string& text) {
        // Drops the previous run's output, so a test can compare the whole of it with what the
        // latest script printed.
        out.str("");
        // Kept as a member so that failures() and quitRequested() can still be read once run() has
        // returned.
        script = std::make_unique<PlayScript>(*engine, out, gameCommands());
        std::string error;
        // A syntax error is recorded as a test failure besides returning false. Otherwise a
        // mistyped script would satisfy EXPECT_FALSE(run(...)), which is meant for lines that
        // parse and then fail.
        if (!script->parse(text, "t.play", error)) {
            ADD_FAILURE() << "syntax error: " << error;
            return false;
        }
        return script->run();
    }
    // Parses without running and returns the message. It uses a stream and script of its own, so
    // the output and failure count of the last run() stay as they were. A text that parses after
    // all fails the test here.
    std::string syntaxError(const std::string& text) {
        std::ostringstream sink;
        PlayScript s(*engine, sink, gameCommands());
        std::string error;
        EXPECT_FALSE(s.parse(text, "t.play", error)) << text;
        return error;
    }
    // Counted from the start of this test's engine. Tests compare it with a total, or with a value
    // taken beforehand when frames have already run.
    uint64_t frameCount() { return engine->time().frameCount; }

public:
    // Public access for runChecks, a free function that cannot reach the fixture's protected
    // members.
    bool runText(const std::string& text) { return run(text); }
    std::string output() const { return out.str(); }

protected:

    // Members are destroyed in reverse order: the script before the stream and engine it was built
    // on, and the engine before the folder its scenes come from. Keep that order when adding
    // members.
    TempFolder folder;
    std::unique_ptr<Engine> engine;
    std::ostringstream out;
    std::unique_ptr<PlayScript> script;
};

// Seconds turn into frames at 60 a second: 0.5 gives 30 and 1 gives 60, which with the first 10
// makes 100. Asking for 0 frames is valid and adds none.
TEST_F(PlayLanguage, FramesAndSecondsRunThatLong) {
    EXPECT_TRUE(run("frames 10\nseconds 0.5\nseconds 1\nframes 0\n"));
    EXPECT_EQ(frameCount(), 10u + 30u + 60u);
}

// A hash inside quotes belongs to the text, and a line holding just a tab counts as blank. In the
// second script a field path standing alone on its line parses and fails nothing.
TEST_F(PlayLanguage, CommentsBlankLinesAndHashesInQuotes) {
    EXPECT_TRUE(run("# a comment\n\n   frames 2   # two frames\n\t\ntype Campo \"a # b\"\nexpect text Campo == \"a # b\"\n"));
    // The 2 frames come from the frames command alone: typing and expecting run no frame of their
    // own.
    EXPECT_EQ(frameCount(), 2u);
    // A word starting with '#' is a comment unless it is a field path; one inside a word is part of it.
    EXPECT_TRUE(run("expect #Text.fontSize > 1 #the first Text\nexpect Saldo#Text.fontSize > 1 # Saldo's\n#Text.fontSize\n"))
        << out.str();
}

// The form Type.operation looks through the scene's buttons for one whose click calls that
// operation. The hidden and locked buttons come before "Bonus" in the scene, so finding the right
// one depends on skipping them.
TEST_F(PlayLanguage, PressTypeOperationTakesTheFirstActiveEnabledButton) {
    frames(*engine, 1);
    // The hidden and the locked bonus buttons are skipped; "Bonus" is pressed, once.
    EXPECT_TRUE(run("press Dinheiro.DINHEIROPOW\nexpect DataGame.Result == 35000\n"));
    // Read from the game's own field as well, so the check does not rest on the script's reading
    // of it alone.
    EXPECT_EQ(DataGame::Result, 35000.0f);
    const uint64_t before = frameCount();
    // Two buttons call GASOLINA: only the first is pressed. The press runs one frame.
    EXPECT_TRUE(run("press Dinheiro.GASOLINA\nexpect DataGame.Result == 34875\n"));
    // One GASOLINA costs 125, so 35000 becomes 34875; pressing both buttons would have left 34750.
    // The single extra frame is the one the press itself runs.
    EXPECT_EQ(frameCount(), before + 1);
}

TEST_F(PlayLanguage, PressFailsWhenNoButtonCallsIt) {
    frames(*engine, 1);
    EXPECT_FALSE(run("press Dinheiro.oficina\n"));  // its only button is not interactable
    EXPECT_NE(out.str().find("t.play:1: no active, enabled button calls Dinheiro.oficina"), std::string::npos) << out.str();
    // No button of this scene is bound to either operation. Both lines parse and fail when they
    // run: whether a button exists is not a matter of syntax.
    EXPECT_FALSE(run("press Dinheiro.PEDAGIO130\n"));
    EXPECT_FALSE(run("press Menu.ChangeScene\n"));
    // A press that fails must leave the balance alone.
    EXPECT_EQ(DataGame::Result, 0.0f);
}

// The name form picks the button by its object, so it reaches Gasolina2, which the operation form
// passes over in favour of the first match. A listener added in code is found by type and
// operation just like one from the scene file.
TEST_F(PlayLanguage, PressNameAndCodeListenersCountAsBindings) {
    frames(*engine, 1);
    EXPECT_TRUE(run("press name Gasolina2\nexpect DataGame.Result == -125\n"));
    // Three ways for a name to fail: the object is inactive, its button is not interactable, or
    // there is no such object. None of them touches the balance, which stays at -125, so the gift
    // of 100000 in the next script brings it to 99875.
    EXPECT_FALSE(run("press name Escondido\n"));
    EXPECT_FALSE(run("press name Travado\n"));
    EXPECT_FALSE(run("press name Ninguem\n"));
    // dinheirocodigo attaches its listener to its button in code.
    EXPECT_TRUE(run("type CampoPresente presente1234\npress dinheirocodigo.gerarcodigo\nexpect DataGame.Result == 99875\n"
                    "expect text CampoPresente == \"\"\n"));
}

// The balance is checked on the line right after the key, so the press must take effect in the
// frame the command runs. Each e adds 10000, and the second counts as a new press; t takes
// 1000000, so 20000 ends at -980000. Three keys make three frames.
TEST_F(PlayLanguage, KeyGoesDownInTheFrameItRuns) {
    frames(*engine, 1);
    const uint64_t before = frameCount();
    EXPECT_TRUE(run("key e\nexpect DataGame.Result == 10000\nkey e\nkey t\nexpect DataGame.Result == -980000\n"));
    EXPECT_EQ(frameCount(), before + 3);
}

// The target is either an object's name or Type.field, where the field refers to an input field.
// Both spellings lead to the same object here, so text typed through one is read back through the
// other. With no text after the target, the field is emptied.
TEST_F(PlayLanguage, TypeIntoATargetByNameOrByReferenceField) {
    EXPECT_TRUE(run("type Campo \"abc 123\"\nexpect text codigodinheiro.texto == \"abc 123\"\n"
                    "type codigodinheiro.texto other\nexpect text Campo == \"other\"\ntype Campo\nexpect text Campo == \"\"\n"));
    EXPECT_FALSE(run("type Saldo x\n"));  // a label is not an input field
    EXPECT_NE(out.str().find("t.play:1: 'Saldo' has no input field"), std::string::npos) << out.str();
    EXPECT_FALSE(run("type Ninguem x\n"));
    EXPECT_FALSE(run("type codigodinheiro.codigo x\n"));  // not a reference field
    EXPECT_FALSE(run("type Dinheiro.Nada x\n"));
}

// Reads and writes static fields of three kinds: a float, an int and a bool. The expectations
// leave the fields as they are, so the values set at the top serve the whole table.
TEST_F(PlayLanguage, SetAndExpectSharedFields) {
    struct Case {
        std::string line;
        bool holds;
    };
    ASSERT_TRUE(run("set DataGame.Result 999.5\nset DataGame.RodasIndex 3\nset DataGame.Carro7 true\n"));
    EXPECT_EQ(DataGame::Result, 999.5f);
    EXPECT_EQ(DataGame::RodasIndex, 3);
    EXPECT_TRUE(DataGame::Carro7);
    // Each operator is tried on a value that holds and one that does not, with the boundary
    // included: 999.5 < 999.5 is false, 999.5 <= 999.5 is true. A bool compares with true and
    // false or with 1 and 0. An unknown field fails its line instead of reading as 0.
    const std::vector<Case> cases = {
        {"expect DataGame.Result == 999.5", true},  {"expect DataGame.Result == 999", false},
        {"expect DataGame.Result != 999", true},    {"expect DataGame.Result != 999.5", false},
        {"expect DataGame.Result < 1000", true},    {"expect DataGame.Result < 999.5", false},
        {"expect DataGame.Result <= 999.5", true},  {"expect DataGame.Result <= 999", false},
        {"expect DataGame.Result > 999", true},     {"expect DataGame.Result > 999.5", false},
        {"expect DataGame.Result >= 999.5", true},  {"expect DataGame.Result >= 1000", false},
        {"expect DataGame.RodasIndex == 3", true},  {"expect DataGame.RodasIndex == 4", false},
        {"expect DataGame.Carro7 == true", true},   {"expect DataGame.Carro7 == 1", true},
        {"expect DataGame.Carro8 == false", true},  {"expect DataGame.Carro8 == true", false},
        {"expect DataGame.Nada == 0", false},
    };
    for (const auto& c : cases) EXPECT_EQ(run(c.line + "\n"), c.holds) << c.line << "\n" << out.str();
    EXPECT_FALSE(run("set DataGame.Nada 1\n"));
    // A value the field cannot hold fails its line and leaves the field as it was.
    for (const std::string line : {"set DataGame.RodasIndex 1e300", "set DataGame.RodasIndex 3000000000",
                                   "set DataGame.RodasIndex -inf", "set DataGame.RodasIndex nan",
                                   "set DataGame.Result 1e39"}) {
        // These all parse as numbers; the range is checked against the field's type when the line
        // runs. 3000000000 is above the largest 32-bit int, 2147483647, and 1e39 is above the
        // largest float, about 3.4e38. The same 1e39 would be valid syntax for a field of any
        // type.
        EXPECT_FALSE(run(line + "\n")) << line;
        EXPECT_NE(out.str().find("t.play:1: number out of range for DataGame."), std::string::npos) << out.str();
    }
    // Still the values from the first script, so a refused number is neither clamped nor wrapped
    // into the field.
    EXPECT_EQ(DataGame::RodasIndex, 3);
    EXPECT_EQ(DataGame::Result, 999.5f);
    // Values inside the limits are taken: the first is the smallest 32-bit int itself, the second
    // a large negative float.
    EXPECT_TRUE(run("set DataGame.RodasIndex -2147483648\nset DataGame.Result -3e38\n"));
    EXPECT_EQ(DataGame::RodasIndex, INT32_MIN);
    // A word that is no number at all is refused earlier, while parsing, with the usage line.
    EXPECT_EQ(syntaxError("set DataGame.Result lots\n"), "t.play:1: usage: set Class.staticField VALUE");
}

TEST_F(PlayLanguage, AFailingExpectNamesFileLineExpectedAndActual) {
    EXPECT_FALSE(run("frames 1\n\nexpect DataGame.Result == 3500\nexpect DataGame.Result == 0\n"));
    EXPECT_EQ(out.str(), "t.play:3: expected DataGame.Result == 3500, got 0\n");
    EXPECT_EQ(script->failures(), 1);
    // The run goes on after a failing expect: later lines still run.
    EXPECT_FALSE(run("expect DataGame.Result == 1\nset DataGame.Result 7\nexpect DataGame.Result == 7\n"));
    // The 7 was set by the line after the failing one.
    EXPECT_EQ(DataGame::Result, 7.0f);
    // Each run() builds a new script whose count starts at 0, so this is 1 and not the sum of both
    // runs.
    EXPECT_EQ(script->failures(), 1);
}

// Float and int entries both compare as plain numbers, and a key that is absent reads as 0. The
// last script also shows the balance being taken from the store: nothing in this test sets
// DataGame.Result, yet after one frame it is 2500.
TEST_F(PlayLanguage, ExpectStore) {
    // Written straight into the engine's store before any frame has run.
    engine->store().setFloat("Dinheiro", 2500.0f);
    engine->store().setInt("WheelTransform", 4);
    EXPECT_TRUE(run("expect store \"Dinheiro\" == 2500\nexpect store \"WheelTransform\" == 4\n"
                    "expect store \"Ausente\" == 0\nexpect store \"Dinheiro\" > 2499\n"));
    EXPECT_FALSE(run("expect store \"Dinheiro\" == 2400\n"));
    EXPECT_EQ(out.str(), "t.play:1: expected store \"Dinheiro\" == 2400, got 2500\n");
    // After a frame the display has written the balance it holds.
    EXPECT_TRUE(run("frames 1\nexpect store \"Dinheiro\" == 2500\nexpect DataGame.Result == 2500\n"));
}

TEST_F(PlayLanguage, ExpectActiveInactiveTextAndLog) {
    frames(*engine, 1);
    // A target can be a name or a reference field: canvas leads to the panel object and MoneyUI to
    // the label on Saldo, so both text lines read the same label. The frame run above is what puts
    // the balance into it.
    EXPECT_TRUE(run("expect active Saldo\nexpect inactive Escondido\nexpect active codigodinheiro.canvas\n"
                    "expect text Saldo == \"R$\u00A00\"\nexpect text Dinheiro.MoneyUI == \"R$\u00A00\"\n"));
    EXPECT_FALSE(run("expect active Escondido\n"));
    EXPECT_EQ(out.str(), "t.play:1: expected 'Escondido' active, it is inactive\n");
    EXPECT_FALSE(run("expect inactive Saldo\n"));
    // An object that does not exist fails the line; it is not treated as merely inactive.
    EXPECT_FALSE(run("expect active Ninguem\n"));
    EXPECT_FALSE(run("expect text Saldo == \"R$ 0\"\n"));  // an ordinary space is not U+00A0
    EXPECT_EQ(out.str(), "t.play:1: expected text \"R$ 0\", got \"R$\u00A00\"\n");
    EXPECT_FALSE(run("expect text DATA == \"\"\n"));  // shows no text
    engine->log().write("Veiculo Comprado");
    EXPECT_TRUE(run("expect log \"Veiculo Comprado\"\n"));
    EXPECT_FALSE(run("expect log \"Veiculo\"\n"));  // a whole line, not a part
    EXPECT_EQ(out.str(), "t.play:1: expected the log to have the line \"Veiculo\"\n");
}

// The reference is followed anew when the line runs. The typed code matches the one in the scene,
// so the confirm adds 900000 and hides the panel. The object holding codigodinheiro lies outside
// that panel and stays active, so its canvas field can still be looked up afterwards.
TEST_F(PlayLanguage, TargetTypeFieldFollowsTheFirstActiveComponent) {
    frames(*engine, 1);
    // codigodinheiro.canvas is the panel; after a confirm the panel is hidden.
    EXPECT_TRUE(run("type Campo \"abc 123\"\npress name Confirmar\nexpect inactive codigodinheiro.canvas\n"
                    "expect DataGame.Result == 900000\n"));
    // An unknown type passes the parser and is reported when the line runs.
    EXPECT_FALSE(run("expect active Nada.campo\n"));
    EXPECT_EQ(out.str(), "t.play:1: no component type 'Nada'\n");
}

// The command loads the scene and runs one frame, so the next line already finds the new scene's
// object.
TEST_F(PlayLanguage, SceneLoadsAndRunsItsFrame) {
    const uint64_t before = frameCount();
    EXPECT_TRUE(run("scene Outra\nexpect active SoNaOutra\n"));
    EXPECT_EQ(frameCount(), before + 1);
    EXPECT_EQ(engine->scenes().activeScene(), "Outra");
    // A scene with no file fails its line with a short message, unlike a file that is there but
    // cannot be loaded, which the next test covers.
    EXPECT_FALSE(run("scene Nenhuma\n"));
    EXPECT_EQ(out.str(), "t.play:1: no scene 'Nenhuma'\n");
}

TEST_F(PlayLanguage, ASceneThatFailsToLoadFailsTheLineWithTheLoadersReason) {
    // Written after the engine was made, so the file is found at the time of the command. The
    // unknown type is on the second line of the JSON, the line the loader's message names.
    folder.scene("Quebrada", "{\"objects\": [\n  {\"id\": \"a\", \"components\": [{\"type\": \"Nada\"}]}\n]}");
    EXPECT_FALSE(run("scene Quebrada\nexpect active Saldo\n"));
    // Two searches in one output: the script's own file and line first, then the loader's reason
    // with the scene file and its line.
    EXPECT_NE(out.str().find("t.play:1: scene 'Quebrada' not loaded: "), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("Quebrada.json:2: unknown component type 'Nada'"), std::string::npos) << out.str();
    // Of the two script lines just the first fails. The second finds Saldo because the earlier
    // scene is still loaded.
    EXPECT_EQ(script->failures(), 1) << "the scene shown keeps running";
    EXPECT_EQ(engine->scenes().activeScene(), "Teste");
}

// What say prints is the rest of its line, without quotes and with the comma kept. The field and
// the store show the exact 12.5, while the label shows it rounded to 13, so print text is about
// what the player sees and not the balance behind it.
TEST_F(PlayLanguage, PrintAndSay) {
    DataGame::Result = 12.5f;
    frames(*engine, 1);
    EXPECT_TRUE(run("say Olá, mundo\nprint DataGame.Result\nprint store \"Dinheiro\"\nprint text Saldo\n"));
    EXPECT_EQ(out.str(), "Olá, mundo\nDataGame.Result = 12.5\nstore \"Dinheiro\" = 12.5\nSaldo = \"R$\u00A013\"\n");
}

// Nothing after the quit runs: 100 more frames would show in the count, and the last expectation
// would fail with a Result of 0. Quitting is not a failure in itself, so run() still returns true.
TEST_F(PlayLanguage, QuitStopsTheScript) {
    EXPECT_TRUE(run("frames 1\nquit\nframes 100\nexpect DataGame.Result == 1\n"));
    EXPECT_EQ(frameCount(), 1u);
    EXPECT_TRUE(script->quitRequested());
}

// A check of the newer kind: the line, whether it holds, and what a failing one says.
struct Check {
    std::string line;
    bool holds;
    std::string message;  // the whole output of a failing line
};

// Declared ahead because the tests below call it before its definition, which comes after most of
// them.
void runChecks(PlayLanguage& t, const std::vector<Check>& cases);

TEST_F(PlayLanguage, ExpectAnInstanceField) {
    frames(*engine, 1);
    // The literal is narrowed to float before comparing: 24.1 as a float is 24.1000004, so ==
    // holds and > does not, though against the double 24.1 both would come out the other way. The
    // remaining failing lines cover each step of the lookup: unknown type, object, component on
    // that object, field, and a field that is neither number nor text.
    const std::vector<Check> cases = {
        {"expect Travado#Button.interactable == false", true, ""},
        {"expect Travado#Button.interactable == true", false, "t.play:1: expected Travado#Button.interactable == true, got 0\n"},
        {"expect Gasolina#Button.interactable != 0", true, ""},
        // A float field compares as the float it holds.
        {"expect Saldo#Text.fontSize == 24.1", true, ""},
        {"expect Saldo#Text.fontSize > 24.1", false, "t.play:1: expected Saldo#Text.fontSize > 24.1, got 24.1000004\n"},
        {"expect Campo#InputField.characterLimit == 0", true, ""},
        {"expect Campo#InputField.characterLimit >= 1", false,
         "t.play:1: expected Campo#InputField.characterLimit >= 1, got 0\n"},
        // A text field compares as text; an object hidden is still found by its name.
        {"expect Saldo#Text.text == \"R$\u00A00\"", true, ""},
        {"expect Saldo#Text.text != \"R$\u00A00\"", false, "t.play:1: expected Saldo#Text.text != \"R$\u00A00\", got \"R$\u00A00\"\n"},
        {"expect Codigos#codigodinheiro.codigo == \"abc 123\"", true, ""},
        {"expect Saldo#Text.text < 3", false, "t.play:1: Saldo#Text.text is a text: compare it with == or !=\n"},
        {"expect Escondido#Button.interactable == true", true, ""},
        // #Type.field: the first active component of the type (the hidden button is skipped).
        {"expect #Button.interactable == false", true, ""},
        {"expect #Button.interactable == true", false, "t.play:1: expected #Button.interactable == true, got 0\n"},
        {"expect #Slider.interactable == true", false, "t.play:1: no active Slider\n"},
        {"expect Ninguem#Text.text == \"\"", false, "t.play:1: no object named 'Ninguem'\n"},
        {"expect Saldo#Button.interactable == true", false, "t.play:1: 'Saldo' has no Button\n"},
        {"expect Saldo#Text.nada == 1", false, "t.play:1: Text has no field 'nada'\n"},
        {"expect Saldo#Nada.x == 1", false, "t.play:1: no component type 'Nada'\n"},
        {"expect Saldo#Text.color == 1", false,
         "t.play:1: Saldo#Text.color holds a [r, g, b, a] or \"#rrggbb\", not a number or a text\n"},
    };
    runChecks(*this, cases);
    // A bool prints as false here, but as 0 in the message of a failed expectation. Floats are
    // printed with enough digits to tell neighbouring values apart.
    EXPECT_TRUE(run("print Saldo#Text.fontSize\nprint Travado#Button.interactable\nprint #Text.text\n"));
    EXPECT_EQ(out.str(), "Saldo#Text.fontSize = 24.1000004\nTravado#Button.interactable = false\n#Text.text = \"R$\u00A00\"\n");
    EXPECT_FALSE(run("print Saldo#Nada.x\n"));
    EXPECT_EQ(out.str(), "t.play:1: no component type 'Nada'\n");
}

// The reverse of press: the line holds when no button would take the press, and fails by naming
// the object whose button would. It uses the same two forms, by operation and by name, but must
// only look.
TEST_F(PlayLanguage, ExpectRefusedPressPressesNothing) {
    frames(*engine, 1);
    const uint64_t before = frameCount();
    const std::vector<Check> cases = {
        {"expect refused press Dinheiro.oficina", true, ""},  // its only button is not interactable
        {"expect refused press Dinheiro.PEDAGIO130", true, ""},
        {"expect refused press name Travado", true, ""},
        {"expect refused press name Escondido", true, ""},
        {"expect refused press name Ninguem", true, ""},
        {"expect refused press Dinheiro.GASOLINA", false,
         "t.play:1: expected the press to be refused, the button on 'Gasolina' takes it\n"},
        {"expect refused press name Bonus", false, "t.play:1: expected the press to be refused, the button on 'Bonus' takes it\n"},
    };
    runChecks(*this, cases);
    // Two of the lines name buttons that could be pressed, so a balance of 0 shows that even a
    // failing line did not click them.
    EXPECT_EQ(DataGame::Result, 0.0f) << "nothing pressed";
    EXPECT_EQ(frameCount(), before) << "and no frame run";
}

// The plain form asks whether a line is in the log at all; the count form compares how often it
// appears, and so can also express absence. Whole lines are compared, which is why the part
// "Veiculo" counts 0 although it appears inside two of them.
TEST_F(PlayLanguage, ExpectALogLinesCount) {
    engine->log().write("Veiculo Comprado");
    engine->log().write("Veiculo Comprado");
    const std::vector<Check> cases = {
        {"expect log \"Veiculo Comprado\" count == 2", true, ""},
        {"expect log \"Veiculo Comprado\" count >= 1", true, ""},
        {"expect log \"Veiculo Comprado\" count == 1", false,
         "t.play:1: expected the line \"Veiculo Comprado\" in the log == 1, got 2\n"},
        // Absence: a line never written, and a part of a line, count 0.
        {"expect log \"Nunca\" count == 0", true, ""},
        {"expect log \"Veiculo\" count == 0", true, ""},
        {"expect log \"Veiculo Comprado\" count == 0", false,
         "t.play:1: expected the line \"Veiculo Comprado\" in the log == 0, got 2\n"},
    };
    runChecks(*this, cases);
}

// Presence needs its own form because a missing key reads as 0: comparing "Ausente" with 0 would
// hold whether or not it was stored. The quotes tell the key "has" from the word has.
TEST_F(PlayLanguage, ExpectAStoredKeysPresence) {
    engine->store().setFloat("Dinheiro", 0.0f);  // present even when it holds 0
    const std::vector<Check> cases = {
        {"expect store has \"Dinheiro\"", true, ""},
        {"expect store missing \"Dinheiro\"", false, "t.play:1: expected the store not to have the key \"Dinheiro\"\n"},
        {"expect store missing \"Ausente\"", true, ""},
        {"expect store has \"Ausente\"", false, "t.play:1: expected the store to have the key \"Ausente\"\n"},
        // A key named like the words still compares as a key.
        {"expect store \"has\" == 0", true, ""},
    };
    runChecks(*this, cases);
}

TEST_F(PlayLanguage, ExpectTheCountOfObjectsWithAName) {
    // Adds a second object with a name the scene already uses, so a count of 2 shows that the
    // search does not stop at the first match.
    engine->world().createObject("Gasolina");
    const std::vector<Check> cases = {
        {"expect count Gasolina == 2", true, ""},
        {"expect count Escondido == 1", true, ""},  // a hidden object counts
        {"expect count Ninguem == 0", true, ""},
        {"expect count Gasolina < 2", false, "t.play:1: expected the count of objects named 'Gasolina' < 2, got 2\n"},
        {"expect count Ninguem != 0", false, "t.play:1: expected the count of objects named 'Ninguem' != 0, got 0\n"},
    };
    runChecks(*this, cases);
    // No frame runs between the destroy and the count, so the object must drop out of the count at
    // once.
    engine->world().destroy(*engine->world().find("Gasolina"));
    EXPECT_TRUE(run("expect count Gasolina == 1\n")) << out.str() << "one on its way out no longer counts";
}

TEST_F(PlayLanguage, OlderSpellingsReadAsTheNewForms) {
    // The order of these cases matters, since the balance carries over. In the first the mark is
    // taken at 0 and 250 is set, so both the change and the balance are 250. The second marks at
    // 250 and sets 300, a change of 50. The third then finds a balance of 300, which is not above
    // 300.
    const std::vector<Check> cases = {
        {"mark-money\nset DataGame.Result 250\nexpect money change == 250\nexpect-money-change == 250\nexpect money == 250",
         true, ""},
        {"mark-money\nset DataGame.Result 300\nexpect-money-change == 250", false, "t.play:3: expected a change of == 250, got 50\n"},
        {"expect money > 300", false, "t.play:1: expected the balance > 300, got 300\n"},
    };
    runChecks(*this, cases);
}

// Runs each line as a script of its own, in order and on the same engine, so a case may rely on
// what an earlier one left behind. The whole output has to match, which also means that a line
// that holds must print nothing.
void runChecks(PlayLanguage& t, const std::vector<Check>& cases) {
    for (const Check& c : cases) {
        EXPECT_EQ(t.runText(c.line + "\n"), c.holds) << c.line << "\n" << t.output();
        EXPECT_EQ(t.output(), c.message) << c.line;
    }
}

// These mistakes must be found before anything runs, so each text is parsed and never started.
// Messages are compared whole: a new form of expect or print that changes a usage line has to be
// added to the expected strings here too.
TEST_F(PlayLanguage, SyntaxErrorsNameFileAndLine) {
    struct Case {
        std::string text;
        std::string error;  // the whole message
    };
    const std::vector<Case> cases = {
        {"frames 1\njump 3\n", "t.play:2: unknown command 'jump'"},
        {"frames 1\n\ntype Campo \"abc\n", "t.play:3: unclosed quote"},
        {"frames\n", "t.play:1: usage: frames N"},
        {"frames ten\n", "t.play:1: usage: frames N"},
        {"frames -1\n", "t.play:1: usage: frames N"},
        {"seconds 1 2\n", "t.play:1: usage: seconds S"},
        {"press\n", "t.play:1: usage: press Type.operation | press name NAME"},
        {"press Dinheiro\n", "t.play:1: usage: press Type.operation | press name NAME"},
        {"key\n", "t.play:1: usage: key K"},
        {"type\n", "t.play:1: usage: type TARGET TEXT"},
        {"set DataGame.Result\n", "t.play:1: usage: set Class.staticField VALUE"},
        {"set DataGame.Result many\n", "t.play:1: usage: set Class.staticField VALUE"},
        {"scene\n", "t.play:1: usage: scene NAME"},
        {"expect\n", "t.play:1: usage: expect Class.field OP value | expect NAME#Type.field OP value | store … | "
                     "active … | inactive … | text … | log … | count … | refused … | fuel … | slider … | material … | "
                     "texture … | shown … | gps … | origin … | money … | suspension … | rise … | distance … | audio … | local … | "
                     "volume … | quality … | ads …"},
        {"expect DataGame.Result =< 3\n", "t.play:1: unknown comparison '=<'"},
        {"expect DataGame.Result == lots\n", "t.play:1: expected a number, got 'lots'"},
        {"expect store \"Dinheiro\" ~ 3\n", "t.play:1: unknown comparison '~'"},
        {"expect text Saldo < \"x\"\n", "t.play:1: usage: expect text TARGET ==|!= \"...\""},
        {"expect active\n", "t.play:1: usage: expect active TARGET"},
        // The newer expectations.
        {"expect Saldo#Text.fontSize < big\n", "t.play:1: expected a number, got 'big'"},
        {"expect Saldo#Text.fontSize ~ 1\n", "t.play:1: unknown comparison '~'"},
        {"expect #Text.fontSize\n", "t.play:1: usage: expect Class.field OP value | expect NAME#Type.field OP value | "
                                      "store … | active … | inactive … | text … | log … | count … | refused … | fuel … | "
                                      "slider … | material … | texture … | shown … | gps … | origin … | money … | suspension … | "
                                      "rise … | distance … | audio … | local … | volume … | quality … | ads …"},
        {"print Saldo#Text.text now\n", "t.play:1: usage: print Class.field | print NAME#Type.field | store … | text … | "
                                         "car | gps | origin"},
        {"expect log \"x\" count\n", "t.play:1: usage: expect log \"line\" [count OP N]"},
        {"expect log \"x\" count ~ 1\n", "t.play:1: unknown comparison '~'"},
        {"expect log \"x\" count == 1.5x\n", "t.play:1: expected a number, got '1.5x'"},
        {"expect log \"x\" times == 1\n", "t.play:1: usage: expect log \"line\" [count OP N]"},
        {"expect store has\n", "t.play:1: usage: expect store \"key\" OP value | expect store has|missing \"key\""},
        {"expect store present \"k\"\n", "t.play:1: usage: expect store \"key\" OP value | expect store has|missing \"key\""},
        {"expect count Gasolina\n", "t.play:1: usage: expect count NAME OP N"},
        {"expect count Gasolina == many\n", "t.play:1: expected a number, got 'many'"},
        {"expect refused Dinheiro.GASOLINA\n", "t.play:1: usage: expect refused press Type.operation | expect refused press name NAME"},
        {"expect refused press\n", "t.play:1: usage: expect refused press Type.operation | expect refused press name NAME"},
        {"expect refused press Dinheiro\n", "t.play:1: usage: expect refused press Type.operation | expect refused press name NAME"},
        // The subsystems' lines are checked as they are read too, in their older spellings as well.
        {"expect fuel == lots\n", "t.play:1: expected a number, got 'lots'"},
        {"expect-money-change ~ 3\n", "t.play:1: unknown comparison '~'"},
        {"expect money change\n", "t.play:1: usage: expect money OP VALUE | expect money change OP VALUE | "
                                   "expect money paid Trabalho|trabalhocaminhao | expect money stored"},
        {"expect-freight-paid Onibus\n", "t.play:1: usage: expect money OP VALUE | expect money change OP VALUE | "
                                          "expect money paid Trabalho|trabalhocaminhao | expect money stored"},
        {"gps expect on now\n", "t.play:1: usage: expect gps on|off | expect gps route OP N | expect gps found OP N"},
        {"gps\n", "t.play:1: usage: gps print … | gps expect …"},
        {"drive 1 0\n", "t.play:1: usage: drive T S SECONDS"},
        {"ads fill\n", "t.play:1: usage: ads fill F"},
        {"ads\n", "t.play:1: usage: ads fill … | delay … | length … | close"},
        {"expect-audio Som volume >> 1\n", "t.play:1: unknown comparison '>>'"},
        {"axis Vertical\n", "t.play:1: usage: axis NAME VALUE"},
        {"quit now\n", "t.play:1: usage: quit"},
        // A count of frames an int cannot hold is refused, not run as 0 or some wrapped number.
        {"frames 1\nframes 1e10\n", "t.play:2: number out of range: '1e10'"},
        {"frames inf\n", "t.play:1: number out of range: 'inf'"},
        {"frames nan\n", "t.play:1: usage: frames N"},
        {"seconds 1e300\n", "t.play:1: number out of range: '1e300'"},
    };
    for (const auto& c : cases) EXPECT_EQ(syntaxError(c.text), c.error) << c.text;
    // Nothing of a script with a syntax error runs.
    EXPECT_EQ(frameCount(), 0u);
}

}  // namespace
}  // namespace av::test

namespace av::test {
namespace {

// Every play script of the repository parses: the demo, and those of other suites.
TEST(PlayScripts, EveryScriptInTheRepositoryParses) {
    TempFolder folder;
    // The engine has to exist before the loop because its subsystems add their commands while it
    // is made; without them their lines would read as unknown commands.
    auto engine = makeEngine(shippedScenes());  // registers every subsystem's commands
    size_t count = 0;
    for (const fs::path root : {sourceDir() / "scenes", sourceDir() / "tests"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".play") continue;
            ++count;
            // The scripts are parsed and never run, so this says nothing of whether their
            // expectations hold. A new script object is made for each file.
            std::ostringstream sink;
            PlayScript script(*engine, sink, gameCommands());
            std::string error;
            // An EXPECT and not an ASSERT, so one broken script does not hide the others; the
            // message comes from the parser.
            EXPECT_TRUE(script.parseFile(entry.path().string(), error)) << error;
        }
    }
    // Without this the test would pass when the search found no scripts at all, for example after
    // the folders had moved.
    EXPECT_GE(count, 1u);
}

}  // namespace
}  // namespace av::test
