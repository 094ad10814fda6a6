// The money display, its eleven charges and rewards, and the two developer keys.
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/EngineTestSupport.hpp"
#include "state/DataGame.hpp"
#include "state/Dinheiro.hpp"

namespace av::test {
namespace {

// The button reaches the display through "@d#Dinheiro" and names the operation as text, so
// renaming GASOLINA in the code would break this wiring.
const char* kScene = R"({"objects": [
  {"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},
  {"id": "saldo", "name": "Saldo", "components": [{"type": "Text"}]},
  {"id": "d", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": "@saldo#Text"}]},
  {"id": "gas", "name": "BotaoGasolina", "components": [
    {"type": "Button", "onClick": [{"target": "@d#Dinheiro", "call": "GASOLINA"}]}]}
]})";

// Two displays with a label each share the one static balance and the one stored key.
const char* kTwoDisplays = R"({"objects": [
  {"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},
  {"id": "saldo", "name": "Saldo", "components": [{"type": "Text"}]},
  {"id": "d", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": "@saldo#Text"}]},
  {"id": "saldo2", "name": "Saldo2", "components": [{"type": "Text"}]},
  {"id": "d2", "name": "Display2", "components": [{"type": "Dinheiro", "MoneyUI": "@saldo2#Text"}]}
]})";

// The engine is built in start() and not in SetUp, because the locale and the scene differ from
// test to test.
class Money : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder.scene("Dinheiro", kScene);
        folder.scene("Dois", kTwoDisplays);
    }
    void start(const std::string& locale = "pt_BR", const std::string& scene = "Dinheiro") {
        // Called again within a test, this replaces the engine. The new one is built before the
        // old one is destroyed, and the static balance is not tied to either, so a test sets
        // Result after start().
        engine = makeEngine(folder.path(), locale);
        ASSERT_TRUE(engine->scenes().loadNow(scene));
        frames(*engine, 1);
    }
    std::string label(const std::string& name = "Saldo") { return component<Text>(*engine, name).text; }
    float stored() { return engine->store().getFloat("Dinheiro"); }
    // Taps the key and runs the frame that sees it. The balance has changed on return, but the
    // label and the store follow one frame later.
    void key(const std::string& k) {
        engine->input().tapKey(k);
        frames(*engine, 1);
    }

    TempFolder folder;
    std::unique_ptr<Engine> engine;
};

TEST_F(Money, TheElevenOperationsChangeTheBalanceByTheirAmountAndNothingElse) {
    struct Case {
        const char* operation;
        // Signed: rewards are positive and charges negative, so one sum serves both.
        float change;
    };
    const Case cases[] = {{"DINHEIROPOW", 35000}, {"VIAGEMpraia", 3500}, {"consertareacessorios", -700},
                          {"lojadesom", -1200},   {"oficina", -1500},    {"ANUNCIO500", 500},
                          {"suspensao", -1400},   {"GASOLINA", -125},    {"CAPA50", -50},
                          {"GUINCHOTAXI", -450},  {"PEDAGIO130", -130}};
    start();
    Dinheiro& d = component<Dinheiro>(*engine, "Display");
    const TypeInfo* info = d.typeInfo();
    ASSERT_NE(info, nullptr);
    // Ties the table to the registered calls: a twelfth operation fails here until it gets a row.
    EXPECT_EQ(info->calls.size(), std::size(cases));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        // From nothing, from less than most charges, and from a debt with a fraction. With
        // "oficina", 100 becomes -1400, with no refusal and no stop at zero.
        for (const float from : {0.0f, 100.0f, -5000.5f}) {
            DataGame::Result = from;
            // Lets the display save the starting balance, so that before equals from and the later
            // check can tell an old value from a new one.
            frames(*engine, 1);
            const float before = stored();
            // Looks the operation up by name, as the scene's onClick does, so the registration is
            // tested along with the arithmetic.
            const CallInfo* call = info->call(c.operation);
            ASSERT_NE(call, nullptr);
            EXPECT_EQ(call->arg, ArgKind::None);
            // Invoked between frames, so no display update can save the change before the next
            // check.
            call->invoke(d, {});
            EXPECT_EQ(DataGame::Result, from + c.change);  // no test of the balance: it may go below zero
            EXPECT_EQ(stored(), before) << "no save of its own";
            frames(*engine, 1);
            EXPECT_EQ(stored(), from + c.change) << "the next frame saves";
        }
    }
}

TEST_F(Money, LabelIsTheBalanceInTheLocalesCurrencyWithoutFraction) {
    struct Case {
        const char* locale;
        float balance;
        std::string label;
    };
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, where rounding to even would
    // give 2. Rounding comes before grouping, so 999.5 becomes 1.000 with its separator. The minus
    // sign stands before the currency symbol.
    const std::vector<Case> cases = {
        {"pt_BR", 0.0f, "R$\u00A00"},           {"pt_BR", 999.5f, "R$\u00A01.000"},
        {"pt_BR", 1234.4f, "R$\u00A01.234"},    {"pt_BR", 2.5f, "R$\u00A03"},
        {"pt_BR", -2.5f, "-R$\u00A03"},         {"pt_BR", -125.0f, "-R$\u00A0125"},
        {"pt_BR", 1000000.0f, "R$\u00A01.000.000"},
        {"en_US", 0.0f, "$0"},                  {"en_US", 999.5f, "$1,000"},
        {"en_US", -125.0f, "-$125"},            {"en_US", 1234567.0f, "$1,234,567"},
    };
    std::string locale;
    for (const auto& c : cases) {
        // Compares the text, since one side is a std::string. The rows are grouped by locale, so a
        // new engine is built just where the locale changes, and the assignment inside the call
        // remembers it for the next row.
        if (c.locale != locale) start(locale = c.locale);
        DataGame::Result = c.balance;
        frames(*engine, 1);
        EXPECT_EQ(label(), c.label) << c.locale << " " << c.balance;
        // Rounding is for the label alone: 999.5 is stored as 999.5.
        EXPECT_EQ(stored(), c.balance);
    }
}

TEST_F(Money, FuelFromZeroShowsTheNegativeFormAndIsSavedNextFrame) {
    start("pt_BR");
    ASSERT_EQ(DataGame::Result, 0.0f);
    // The press waits in a queue until the next frame, unlike the direct invoke in the test of the
    // eleven operations.
    engine->queuePress(component<Button>(*engine, "BotaoGasolina"));
    frames(*engine, 1);  // the press comes before the display's update in the same frame
    EXPECT_EQ(DataGame::Result, -125.0f);
    EXPECT_EQ(label(), "-R$\u00A0125");
    EXPECT_EQ(stored(), -125.0f);
}

TEST_F(Money, KeyEOnThreeSeparateFramesAddsThirtyThousand) {
    start();
    // The display shows and saves first and applies the key afterwards, so this frame still works
    // with the old balance of 0.
    key("e");
    EXPECT_EQ(DataGame::Result, 10000.0f);
    EXPECT_EQ(label(), "R$\u00A00") << "shown on the following frame";
    EXPECT_EQ(stored(), 0.0f) << "saved on the following frame";
    frames(*engine, 1);
    EXPECT_EQ(label(), "R$\u00A010.000");
    EXPECT_EQ(stored(), 10000.0f);
    key("e");
    // Three frames without a new tap. If the key went on counting, they would add 10000 apiece and
    // the final sum would pass 30000.
    frames(*engine, 3);  // held for nothing: a key counts the frame it went down
    key("e");
    EXPECT_EQ(DataGame::Result, 30000.0f);
}

TEST_F(Money, KeyTTakesAMillion) {
    start();
    DataGame::Result = 500.0f;
    key("t");
    // 500 - 1000000 = -999500: like the charges, the key does not stop at zero.
    EXPECT_EQ(DataGame::Result, 500.0f - 1000000.0f);
    frames(*engine, 1);
    EXPECT_EQ(label(), "-R$\u00A0999.500");
    EXPECT_EQ(stored(), -999500.0f);
    // Both keys in one frame.
    engine->input().tapKey("e");
    engine->input().tapKey("t");
    frames(*engine, 1);
    // Both keys count in the same frame, neither hiding the other: -999500 + 10000 - 1000000 =
    // -1989500.
    EXPECT_EQ(DataGame::Result, -999500.0f + 10000.0f - 1000000.0f);
    // Other keys do nothing.
    const float before = DataGame::Result;
    // Key names are case-sensitive: "E" is not "e".
    key("E");
    key("r");
    EXPECT_EQ(DataGame::Result, before);
}

TEST_F(Money, TwoDisplaysBothShowAndSaveAndBothApplyAKeyPress) {
    start("pt_BR", "Dois");
    DataGame::Result = 100.0f;
    frames(*engine, 1);
    EXPECT_EQ(label("Saldo"), "R$\u00A0100");
    EXPECT_EQ(label("Saldo2"), "R$\u00A0100");
    EXPECT_EQ(stored(), 100.0f);
    key("e");
    // Both displays read the same tap and add to the same balance: 100 + 2 × 10000 = 20100. A
    // scene with more displays multiplies the developer keys in this way.
    EXPECT_EQ(DataGame::Result, 20100.0f);
    // One more frame is needed before the labels and the store agree, because a display applies
    // the key after it has shown and saved.
    frames(*engine, 1);
    EXPECT_EQ(label("Saldo"), "R$\u00A020.100");
    EXPECT_EQ(label("Saldo2"), "R$\u00A020.100");
    EXPECT_EQ(stored(), 20100.0f);
}

TEST_F(Money, AChangeByAnyPartIsSavedByTheNextFrame) {
    start();
    DataGame::Result = 321.0f;  // a job paid, say
    // Setting the field writes nothing by itself. The store follows when a display next updates.
    EXPECT_EQ(stored(), 0.0f);
    frames(*engine, 1);
    EXPECT_EQ(stored(), 321.0f);
    EXPECT_EQ(label(), "R$\u00A0321");
}

TEST_F(Money, AnInactiveDisplayNeitherShowsNorSaves) {
    start();
    object(*engine, "Display").setActive(false);
    DataGame::Result = 55.0f;
    frames(*engine, 3);
    // The store keeps its zero and the label its old text, while the 55 waits in memory.
    EXPECT_EQ(stored(), 0.0f);
    EXPECT_EQ(label(), "R$\u00A00");
    object(*engine, "Display").setActive(true);
    // One frame after it returns, the display saves what it finds, so a change made while it was
    // inactive is not lost.
    frames(*engine, 1);
    EXPECT_EQ(stored(), 55.0f);
}

TEST_F(Money, AMissingLabelStopsTheStepAndIsLoggedOnce) {
    folder.scene("SemLabel", R"({"objects": [
      {"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},
      {"id": "d", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": null}]}]})");
    // The null MoneyUI does not stop the scene from loading. The fault first shows when the
    // display updates.
    start("pt_BR", "SemLabel");
    frames(*engine, 9);
    EXPECT_EQ(logLinesWith(*engine, "Dinheiro on 'Display' failed in update: missing reference").size(), 1u);
    // One frame in start() and nine here make ten failed updates. Each is counted though the log
    // has a single line, and the engine keeps running frames.
    EXPECT_EQ(engine->failures().totalFailures(), 10u);
}

}  // namespace
}  // namespace av::test
