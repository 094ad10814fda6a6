// The failure convention: a step that meets a missing reference or an index outside an array
// stops there, what it did before stays done, the frame goes on, and the log has the first
// occurrence of each failure once, with repeats counted.
#include <stdexcept>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/EngineTestSupport.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {

class FailureConvention : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine = makeEngine(folder.path());
    }
    Recorder& recorder(const std::string& label) { return addRecorder(engine->world().createObject(label), journal, label); }

    TempFolder folder;
    std::unique_ptr<Engine> engine;
    Journal journal;
};

struct FailureCase {
    const char* name;
    // Throws the way component code does: following an empty Ref, or .at() past the end.
    std::function<void()> fault;
    const char* reasonPart;
};

class FailureKinds : public FailureConvention, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureKinds, StepStopsThereAndTheFrameGoesOn) {
    const FailureCase& c = GetParam();
    Recorder& before = recorder("before");
    Recorder& faulty = recorder("faulty");
    Recorder& after = recorder("after");
    (void)before;
    (void)after;
    int doneBeforeFault = 0, doneAfterFault = 0;
    faulty.onUpdate = [&](Recorder&) {
        ++doneBeforeFault;
        c.fault();
        ++doneAfterFault;
    };
    frames(*engine, 10);

    // The work before the fault stays done, the rest of the step does not run.
    EXPECT_EQ(doneBeforeFault, 10);
    EXPECT_EQ(doneAfterFault, 0);
    // The next component, and the next steps of the faulty one, still run every frame.
    EXPECT_EQ(journal.count("after:update"), 10u);
    EXPECT_EQ(journal.count("faulty:lateUpdate"), 10u);
    EXPECT_EQ(journal.count("before:lateUpdate"), 10u);

    // One log line: component, object, step and reason; then only counts.
    const auto found = logLinesWith(*engine, "failed in");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_NE(found[0].find("Recorder"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("'faulty'"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find("failed in update"), std::string::npos) << found[0];
    EXPECT_NE(found[0].find(c.reasonPart), std::string::npos) << found[0];
    EXPECT_EQ(engine->failures().distinctFailures(), 1u);
    EXPECT_EQ(engine->failures().totalFailures(), 10u);

    // At the quit moment the repeat count is written once.
    engine->shutdown();
    const auto summary = logLinesWith(*engine, "(10 times)");
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_NE(summary[0].find("failed in update"), std::string::npos);
}

Ref<Text> emptyText;
std::vector<int> threeNumbers = {1, 2, 3};

INSTANTIATE_TEST_SUITE_P(
    Faults, FailureKinds,
    ::testing::Values(
        FailureCase{"EmptyReference", [] { emptyText->text = "x"; }, "missing reference to Text"},
        FailureCase{"IndexOutsideArray", [] { (void)threeNumbers.at(3); }, "index out of range"},
        FailureCase{"ChildOutOfRange",
                    [] {
                        throw std::out_of_range("child 4 of 'x' (it has 0)");
                    },
                    "child 4"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(FailureConvention, ReferenceToADestroyedObjectIsMissing) {
    GameObject& label = engine->world().createObject("label");
    Text& text = label.addComponent<Text>();
    Recorder& r = recorder("reader");
    Ref<Text> ref(&text);
    int reads = 0;
    r.onUpdate = [&](Recorder&) {
        ref->text = "seen";
        ++reads;
    };
    frames(*engine, 2);
    EXPECT_EQ(reads, 2);
    engine->world().destroy(label);
    frames(*engine, 3);  // the frame it goes in still reads it; then it is missing
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(engine->failures().totalFailures(), 2u);
    EXPECT_EQ(logLinesWith(*engine, "missing reference to Text").size(), 1u);
}

TEST_F(FailureConvention, DistinctFailuresEachLoggedOnce) {
    Recorder& a = recorder("a");
    Recorder& b = recorder("b");
    a.onUpdate = [](Recorder&) { (void)threeNumbers.at(7); };
    a.onLateUpdate = [](Recorder&) { emptyText->text = ""; };
    b.onUpdate = [](Recorder&) { (void)threeNumbers.at(7); };
    b.onStart = [](Recorder&) { emptyText->text = ""; };
    frames(*engine, 5);
    // a in update and in lateUpdate, b in start (once) and in update: four distinct failures.
    EXPECT_EQ(engine->failures().distinctFailures(), 4u);
    EXPECT_EQ(engine->failures().totalFailures(), 5u + 5u + 1u + 5u);
    EXPECT_EQ(logLinesWith(*engine, "failed in").size(), 4u);
    EXPECT_EQ(logLinesWith(*engine, "'a' failed in lateUpdate").size(), 1u);
    EXPECT_EQ(logLinesWith(*engine, "'b' failed in start").size(), 1u);
    // A failed start still counts as started: b gets its updates.
    EXPECT_EQ(journal.count("b:update"), 5u);
}

TEST_F(FailureConvention, FailuresInEveryKindOfStepAreCaught) {
    Recorder& r = recorder("r");
    r.onAwake = [](Recorder&) { emptyText->text = ""; };
    r.onStart = [](Recorder&) { emptyText->text = ""; };
    r.onFixedUpdate = [](Recorder&) { emptyText->text = ""; };
    r.onUpdate = [](Recorder&) { emptyText->text = ""; };
    r.onLateUpdate = [](Recorder&) { emptyText->text = ""; };
    ASSERT_NO_THROW(frames(*engine, 3));
    for (const char* step : {"awake", "start", "fixedUpdate", "update", "lateUpdate"})
        EXPECT_EQ(logLinesWith(*engine, std::string("failed in ") + step + ":").size(), 1u) << step;
}

TEST_F(FailureConvention, AFailureOfANewSceneIsLoggedAgain) {
    // The component of a reloaded scene is another component, even where memory is reused.
    folder.scene("Broken", R"({"objects": [{"id": "money", "name": "Money", "components": [{"type": "Dinheiro", "MoneyUI": null}]}]})");
    for (int load = 1; load <= 3; ++load) {
        ASSERT_TRUE(engine->scenes().loadNow("Broken"));
        frames(*engine, 3);
        EXPECT_EQ(logLinesWith(*engine, "Dinheiro on 'Money' failed in update").size(), static_cast<size_t>(load));
    }
    EXPECT_EQ(engine->failures().totalFailures(), 9u);
}

TEST_F(FailureConvention, AFailingBoundOperationIsItsComponentsFailureAndTheNextBindingRuns) {
    folder.scene("Botoes", R"({"objects": [
      {"id": "saldo", "components": [{"type": "Text"}]},
      {"id": "d", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": "@saldo#Text"}]},
      {"id": "codes", "name": "Codigos", "components": [
        {"type": "codigodinheiro", "codigo": "x", "texto": null, "canvas": null}]},
      {"id": "b", "name": "Confirmar", "components": [{"type": "Button", "onClick": [
        {"target": "@codes#codigodinheiro", "call": "gerarcodigo"},
        {"target": "@d#Dinheiro", "call": "GASOLINA"}]}]}
    ]})");
    ASSERT_TRUE(engine->scenes().loadNow("Botoes"));
    frames(*engine, 1);
    for (int n = 0; n < 3; ++n) {
        engine->queuePress(component<Button>(*engine, "Confirmar"));
        frames(*engine, 1);
    }
    EXPECT_EQ(DataGame::Result, -375.0f) << "the second binding ran at every press";
    const auto found = logLinesWith(*engine, "failed in");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], "codigodinheiro on 'Codigos' failed in gerarcodigo: missing reference to InputField");
    EXPECT_EQ(engine->failures().totalFailures(), 3u);
}

TEST_F(FailureConvention, ANewComponentWhereAnOldOneWasIsLoggedAfresh) {
    // Memory of a destroyed component is soon reused: the log must not take the new one for the old.
    const void* previous = nullptr;
    bool reused = false;
    for (int round = 1; round <= 4; ++round) {
        Recorder& r = recorder("faulty");
        reused = reused || &r == previous;
        previous = &r;
        r.onUpdate = [](Recorder&) { (void)threeNumbers.at(9); };
        frames(*engine, 2);
        EXPECT_EQ(logLinesWith(*engine, "'faulty' failed in update").size(), static_cast<size_t>(round));
        engine->world().destroy(r.gameObject());
        frames(*engine, 1);
    }
    EXPECT_EQ(engine->failures().totalFailures(), 4u * 2u);
    RecordProperty("addressReused", reused ? "yes" : "no");
}

}  // namespace
}  // namespace av::test
