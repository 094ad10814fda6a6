// The game-state record, its wake step and the load-or-seed pass over 38 keys.
#include "platform/ui/Widgets.hpp"
#include "support/EngineTestSupport.hpp"
#include "state/DataGame.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {
namespace {

// Tells which typed getter and setter of the store a step uses, and which of the two pointers in
// KeyField is set.
enum class Kind { Float, Int };

// One step of the pass: the key, its type and the field it loads or seeds.
struct KeyField {
    std::string key;
    Kind kind;
    // Set for Kind::Float and null for Kind::Int, with i the other way round, so the loops below
    // test kind before they dereference either one.
    float* f = nullptr;
    int* i = nullptr;
};

// The 37 single-field steps in the pass's order ("Suspension" fills two fields, below).
std::vector<KeyField> passSteps() {
    // An Int entry passes nullptr for f to reach i. A Float entry stops after f and leaves i at
    // its null default. The pointers go to static fields, so they hold whether or not a DataGame
    // object exists. The count is 3 here, 25 cars, 1 jet, 4 Susp and 4 Usar keys: 37.
    std::vector<KeyField> steps = {{"WheelTransform", Kind::Int, nullptr, &DataGame::RodasIndex},
                                   {"texturesom", Kind::Int, nullptr, &DataGame::indexsomtextura},
                                   {"Dinheiro", Kind::Float, &DataGame::Result}};
    // Takes the address of what carroFloat(n) returns, so it has to be a reference to the field
    // itself. Key "Carro7", for instance, pairs with Carro7Float.
    for (int n = 1; n <= 25; ++n) steps.push_back({"Carro" + std::to_string(n), Kind::Float, &DataGame::carroFloat(n)});
    steps.push_back({"jetbool", Kind::Float, &DataGame::jetfloat});
    steps.push_back({"SuspFixa", Kind::Float, &DataGame::FixaFloat});
    steps.push_back({"SuspMedia", Kind::Float, &DataGame::MediaFloat});
    steps.push_back({"SuspBaixa", Kind::Float, &DataGame::BaixaFloat});
    steps.push_back({"SuspOriginal", Kind::Float, &DataGame::OriginalFloat});
    steps.push_back({"UsarFixa", Kind::Float, &DataGame::UsarFixaFloat});
    steps.push_back({"UsarBaixa", Kind::Float, &DataGame::UsarBaixaFloat});
    steps.push_back({"UsarMedia", Kind::Float, &DataGame::UsarMediaFloat});
    steps.push_back({"UsarOriginal", Kind::Float, &DataGame::UsarOriginalFloat});
    return steps;
}

// Holds no comma before or after it, so a scene that splices it in has to supply the separators
// and close the array.
const char* kDataObject = R"({"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]})";

// SetUp writes the scenes and builds the engine but loads none of them. A test can therefore fill
// the store or the static fields first, and the first pass meets those values when start() brings
// in a DataGame.
class Record : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder.scene("ComDados", std::string(R"({"objects": [)") + kDataObject + R"(,
          {"id": "x", "name": "SoNaComDados"}]})");
        folder.scene("SemDados", R"({"objects": [{"id": "y", "name": "SoNaSemDados"}]})");
        folder.scene("Painel", std::string(R"({"objects": [)") + kDataObject + R"(,
          {"id": "saldo", "name": "Saldo", "components": [{"type": "Text"}]},
          {"id": "d", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": "@saldo#Text"}]}]})");
        // The guard's case: the money display comes before DataGame in the file.
        folder.scene("DisplayPrimeiro", std::string(R"({"objects": [
          {"id": "saldo", "name": "Saldo", "components": [{"type": "Text"}]},
          {"id": "d", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": "@saldo#Text"}]},
          )") + kDataObject + "]}");
        // Has no DATA object, so loaded first it shows how a display behaves before any pass has
        // run.
        folder.scene("SoDisplay", R"({"objects": [
          {"id": "saldo", "name": "Saldo", "components": [{"type": "Text"}]},
          {"id": "d", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": "@saldo#Text"}]}]})");
        engine = makeEngine(folder.path(), "pt_BR");
    }
    SettingsStore& store() { return engine->store(); }
    // A failed ASSERT_TRUE here returns from this helper and not from the test, so the frame is
    // skipped and the test body goes on to its own checks.
    void start(const std::string& scene) {
        ASSERT_TRUE(engine->scenes().loadNow(scene));
        frames(*engine, 1);
    }
    // Works just in the scenes that hold a "Saldo" object: Painel, DisplayPrimeiro and SoDisplay.
    std::string label() { return component<Text>(*engine, "Saldo").text; }

    TempFolder folder;
    std::unique_ptr<Engine> engine;
};

TEST_F(Record, AnEmptyStoreGetsTheThirtyEightKeysAllZero) {
    // The premise of the test: with no key present, each step has to take the seeding branch.
    ASSERT_TRUE(store().keys().empty());
    start("ComDados");
    // Added by hand because passSteps() leaves it out, which brings 37 keys to 38.
    std::vector<std::string> expected = {"Suspension"};
    for (const auto& s : passSteps()) expected.push_back(s.key);
    // Both lists are sorted, so the test compares the set of keys and does not depend on the order
    // in which the store returns them.
    std::sort(expected.begin(), expected.end());
    auto keys = store().keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(keys.size(), 38u);
    // Zero through both getters says nothing about a key's type, since a read with the wrong type
    // gives zero too. The next test settles the types with nonzero values.
    for (const auto& k : keys) {
        EXPECT_EQ(store().getFloat(k), 0.0f) << k;
        EXPECT_EQ(store().getInt(k), 0) << k;
    }
    EXPECT_EQ(DataGame::Result, 0.0f);
    EXPECT_TRUE(DataGame::registroCarregado);
}

TEST_F(Record, SeedingWritesEachFieldUnderItsKeyWithItsType) {
    // Values in memory before the first pass (as if another Part had set them) are what is seeded.
    const auto steps = passSteps();
    // Gives the steps distinct, nonzero values, so a swapped key or a skipped write shows up.
    // WheelTransform (n = 0) gets 1, texturesom 2, Dinheiro (n = 2) 2.5 and Carro1 3.5. Halves are
    // exact in a float, so plain equality is enough.
    for (size_t n = 0; n < steps.size(); ++n) {
        if (steps[n].kind == Kind::Int) *steps[n].i = static_cast<int>(n + 1);
        else *steps[n].f = 0.5f + static_cast<float>(n);
    }
    DataGame::SuspensionRear = 0.25f;
    DataGame::SuspensionFront = 0.75f;
    start("ComDados");
    for (size_t n = 0; n < steps.size(); ++n) {
        const auto& s = steps[n];
        ASSERT_TRUE(store().hasKey(s.key)) << s.key;
        if (s.kind == Kind::Int) {
            EXPECT_EQ(store().getInt(s.key), static_cast<int>(n + 1)) << s.key;
            // The value stored is n + 1, so a zero here can only mean that the float getter does
            // not convert an int key.
            EXPECT_EQ(store().getFloat(s.key), 0.0f) << s.key << " is an int key";
        } else {
            EXPECT_EQ(store().getFloat(s.key), 0.5f + static_cast<float>(n)) << s.key;
            EXPECT_EQ(store().getInt(s.key), 0) << s.key << " is a float key";
        }
    }
    // "Suspension" gets SuspensionRear, then SuspensionFront: the second write stands.
    EXPECT_EQ(store().getFloat("Suspension"), 0.75f);
    // Seeding copies from memory to the store and leaves the fields alone, so the rear stays at
    // 0.25 while the key holds 0.75. A later pass would find the key and put 0.75 in both.
    EXPECT_EQ(DataGame::SuspensionRear, 0.25f);
    EXPECT_EQ(DataGame::SuspensionFront, 0.75f);
}

TEST_F(Record, LoadingReadsEachStoredKeyIntoItsField) {
    const auto steps = passSteps();
    // Starts at 100 so that no stored value can be mistaken for a field's own zero: WheelTransform
    // gets 100, texturesom 101 and Dinheiro 102.25.
    for (size_t n = 0; n < steps.size(); ++n) {
        if (steps[n].kind == Kind::Int) store().setInt(steps[n].key, static_cast<int>(100 + n));
        else store().setFloat(steps[n].key, 100.25f + static_cast<float>(n));
    }
    // Nonzero values already in memory have to give way to the stored 100 and 102.25. If the pass
    // seeded over present keys, -4 and 77 would turn up instead.
    DataGame::RodasIndex = -4;
    DataGame::Result = 77.0f;
    start("ComDados");
    for (size_t n = 0; n < steps.size(); ++n) {
        if (steps[n].kind == Kind::Int) EXPECT_EQ(*steps[n].i, static_cast<int>(100 + n)) << steps[n].key;
        else EXPECT_EQ(*steps[n].f, 100.25f + static_cast<float>(n)) << steps[n].key;
    }
    EXPECT_EQ(store().keys().size(), 38u);  // "Suspension" was missing and is seeded
}

TEST_F(Record, StoredSuspensionFillsBothFields) {
    // One key feeds two fields. They start at different values, neither of them 0.5, so a pass
    // that filled just one would be caught.
    store().setFloat("Suspension", 0.5f);
    DataGame::SuspensionRear = 0.1f;
    DataGame::SuspensionFront = 0.2f;
    start("ComDados");
    EXPECT_EQ(DataGame::SuspensionRear, 0.5f);
    EXPECT_EQ(DataGame::SuspensionFront, 0.5f);
    EXPECT_EQ(store().getFloat("Suspension"), 0.5f);
}

TEST_F(Record, StoredBalanceWinsWhateverMemoryHeld) {
    start("ComDados");
    // Zero, a debt and a sum larger than the stored one: the pass must not compare the two
    // balances or treat zero as a special case.
    for (const float before : {0.0f, -300.0f, 1e6f}) {
        DataGame::Result = before;
        store().setFloat("Dinheiro", 2500.0f);
        // Runs the pass directly, with no frame in between. It can be repeated on a living object,
        // and with the key present it loads again.
        component<DataGame>(*engine, "DATA").carregarOuSemear();
        EXPECT_EQ(DataGame::Result, 2500.0f) << before;
    }
}

TEST_F(Record, APreviewChangedInMemoryGoesBackAtTheNextPass) {
    store().setInt("WheelTransform", 3);
    store().setInt("texturesom", 2);
    start("ComDados");
    EXPECT_EQ(DataGame::RodasIndex, 3);
    // A wheel model previewed, not bought: nothing is written.
    DataGame::RodasIndex = 9;
    DataGame::indexsomtextura = 5;
    // Frames alone run no pass, so the previewed 9 stays until carregarOuSemear() finds the stored
    // 3 and puts it back.
    frames(*engine, 3);
    EXPECT_EQ(DataGame::RodasIndex, 9);
    component<DataGame>(*engine, "DATA").carregarOuSemear();
    EXPECT_EQ(DataGame::RodasIndex, 3);
    EXPECT_EQ(DataGame::indexsomtextura, 2);
}

TEST_F(Record, ATwinOfPointNineNineIsLoadedAsItIsAndSetsNoBoolean) {
    store().setFloat("Carro7", 0.99f);
    store().setFloat("Carro8", 1.0f);
    // The key "jetbool" loads into jetfloat and not into the boolean of the same name. In the same
    // way "UsarBaixa" goes to UsarBaixaFloat.
    store().setFloat("jetbool", 1.0f);
    store().setFloat("UsarBaixa", 1.0f);
    start("ComDados");
    EXPECT_EQ(DataGame::Carro7Float, 0.99f);  // not rounded, not validated
    EXPECT_EQ(DataGame::Carro8Float, 1.0f);
    // The pass touches numbers and twins only: the garage derives the booleans, exactly.
    EXPECT_FALSE(DataGame::Carro7);
    EXPECT_FALSE(DataGame::Carro8);
    EXPECT_FALSE(DataGame::jetbool);
    EXPECT_FALSE(DataGame::UsarBaixa);
    EXPECT_EQ(DataGame::jetfloat, 1.0f);
    EXPECT_NE(DataGame::Carro7Float, 1.0f);
    // Later frames must not write a rounded value back over the stored 0.99 either.
    frames(*engine, 5);
    EXPECT_EQ(store().getFloat("Carro7"), 0.99f);
}

TEST_F(Record, TheDataObjectIsKeptAcrossLoads) {
    start("ComDados");
    GameObject* data = engine->world().findWithTag("DATA");
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->keptAcrossLoads());
    // SemDados has no DATA of its own, so the object found afterwards has to be the one from
    // ComDados. The missing SoNaComDados shows that the rest of that scene was really unloaded.
    ASSERT_TRUE(engine->scenes().loadNow("SemDados"));
    frames(*engine, 1);
    EXPECT_EQ(engine->world().findWithTag("DATA"), data);
    EXPECT_EQ(engine->world().find("SoNaComDados"), nullptr);
}

TEST_F(Record, ASecondDataObjectLeavesExactlyOneAndTheRecordAsItWas) {
    store().setFloat("Dinheiro", 2500.0f);
    store().setInt("WheelTransform", 4);
    start("Painel");
    frames(*engine, 2);
    const float result = DataGame::Result;
    const int rodas = DataGame::RodasIndex;
    // An ASSERT, because the loop compares against this value: if the first load had failed,
    // comparing zero with zero would prove nothing.
    ASSERT_EQ(result, 2500.0f);
    // All three scenes bring a DATA object of their own, so each round puts a second one beside
    // the kept one.
    for (const std::string& scene : {"Painel", "ComDados", "Painel"}) {
        SCOPED_TRACE(scene);
        engine->scenes().loadScene(scene);
        frames(*engine, 1);  // the load, the wakes (one DATA destroyed), the starts
        const auto datas = engine->world().findAllWithTag("DATA");
        ASSERT_EQ(datas.size(), 1u);
        // Whichever object stays has to carry the keep flag, or the next load would remove it and
        // the record would lose its object.
        EXPECT_TRUE(datas[0]->keptAcrossLoads());
        EXPECT_EQ(engine->world().findAllComponents<DataGame>().size(), 1u);
        EXPECT_EQ(DataGame::Result, result);
        EXPECT_EQ(DataGame::RodasIndex, rodas);
        // The survivor's wake saw both.
        EXPECT_EQ(datas[0]->getComponent<DataGame>()->Datas.size(), 2u);
        // One frame more, to show that the count settles at one and the remaining object is not
        // destroyed late.
        frames(*engine, 1);
        EXPECT_EQ(engine->world().findAllWithTag("DATA").size(), 1u);
    }
    // Painel's display saves the balance as it runs, so a record that dropped to zero during one
    // of the swaps could have reached the store.
    EXPECT_EQ(store().getFloat("Dinheiro"), 2500.0f);
    EXPECT_EQ(engine->failures().totalFailures(), 0u);
}

TEST_F(Record, ADisplayBeforeDataGameInTheFileDoesNotWriteZerosOverTheBalance) {
    store().setFloat("Dinheiro", 2500.0f);
    // If the display saved before the pass, it would store the zero in memory, and the pass would
    // then load that zero. Expecting 2500 in the store and in the field rules out both halves of
    // that loss.
    ASSERT_TRUE(engine->scenes().loadNow("DisplayPrimeiro"));
    frames(*engine, 1);
    EXPECT_EQ(store().getFloat("Dinheiro"), 2500.0f);
    EXPECT_EQ(DataGame::Result, 2500.0f);
    EXPECT_EQ(label(), "R$\u00A02.500");
}

TEST_F(Record, ADisplayInAFirstSceneWithoutDataWritesNothing) {
    store().setFloat("Dinheiro", 2500.0f);
    start("SoDisplay");
    frames(*engine, 10);
    // Before the process's first pass the record is zeros: the display shows them, saves nothing.
    EXPECT_EQ(store().getFloat("Dinheiro"), 2500.0f);
    EXPECT_EQ(label(), "R$\u00A00");
    // No DataGame has run, so the flag is still false after eleven frames.
    EXPECT_FALSE(DataGame::registroCarregado);
    // The first scene with DATA loads the balance, and from then on the display saves it.
    start("Painel");
    EXPECT_EQ(DataGame::Result, 2500.0f);
    EXPECT_EQ(label(), "R$\u00A02.500");
    DataGame::Result = 2600.0f;
    // The same scene that saved nothing above now stores 2600 within a frame, because a pass has
    // run in between and the balance in memory is real.
    start("SoDisplay");
    EXPECT_EQ(store().getFloat("Dinheiro"), 2600.0f);
}

TEST_F(Record, ADataObjectThatStartsInactiveRunsNoPassUntilShown) {
    // Written after SetUp built the engine, so the scene file has to be read when it is loaded.
    folder.scene("Oculto", R"({"objects": [
      {"id": "data", "name": "DATA", "tag": "DATA", "active": false, "components": [{"type": "DataGame"}]}]})");
    store().setFloat("Dinheiro", 10.0f);
    start("Oculto");
    frames(*engine, 2);
    EXPECT_EQ(DataGame::Result, 0.0f);
    // The one key is the "Dinheiro" set above. A pass would have seeded the other 37.
    EXPECT_EQ(store().keys().size(), 1u);
    object(*engine, "DATA").setActive(true);
    frames(*engine, 1);
    EXPECT_EQ(DataGame::Result, 10.0f);
    EXPECT_EQ(store().keys().size(), 38u);
}

TEST_F(Record, TheRecordSurvivesARestartThroughTheFile) {
    // Holds the saved store and is shared by both engines through options, so it has to outlive
    // the first one.
    TempFolder data("avenida-state");
    EngineOptions options = quietOptions();
    options.sceneFolder = folder.path();
    options.locale = "pt_BR";
    options.dataDir = data.path();
    {
        // The inner block ends the first engine's life before the second one opens the same data
        // folder.
        Engine first(gameRegistry(), options);
        ASSERT_TRUE(first.scenes().loadNow("Painel"));
        frames(first, 1);
        // Painel's display saves this during the frames that follow. No part of the scene saves
        // RodasIndex, so its key keeps the 0 that the first pass seeded.
        DataGame::Result = 4321.0f;
        DataGame::RodasIndex = 6;  // not saved by anyone
        frames(first, 2);
        first.shutdown();
    }
    // Static fields outlive an Engine within one process. Clearing them stands in for a new
    // process, so the 4321 below can come from the file and not from memory.
    resetSharedState();
    Engine second(gameRegistry(), options);
    // Checked before a scene is loaded, so these keys were read from disk and not seeded by a
    // second pass.
    EXPECT_EQ(second.store().keys().size(), 38u);
    EXPECT_EQ(second.store().getFloat("Dinheiro"), 4321.0f);
    ASSERT_TRUE(second.scenes().loadNow("Painel"));
    frames(second, 1);
    EXPECT_EQ(DataGame::Result, 4321.0f);
    EXPECT_EQ(DataGame::RodasIndex, 0);
}

}  // namespace
}  // namespace av::test
