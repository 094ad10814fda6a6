// A broken scene file gives one line "file:line: cause" with the line of the fault, and
// loads nothing: the world keeps its objects and the previous scene keeps running.
#include <regex>

#include "platform/ui/Widgets.hpp"
#include "platform/vehicle/CarInUse.hpp"
#include "support/EngineTestSupport.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {

// Feeds faulty scene texts to the loader and checks both the message and what is left in the
// world. `LoaderErrors` takes each `BrokenScene`, finds the expected line by searching for its
// marker, then loads the text once with a bare `SceneLoader` and once through the engine while a
// good scene runs. `LoaderRollBack` appends a `CutShort` to a driving scene that is otherwise
// valid, so that the failure comes with cars, physics and sound in the same file. In both fixtures
// `SetUp` writes the prefabs and the good scene, and the test itself writes the broken one before
// asking for it.
struct BrokenScene {
    const char* name;
    const char* text;
    // The fault is on the first line holding this text (in the file named by `file`).
    const char* marker;
    const char* cause;  // part of the message
    // Relative to the temporary folder. A case sets it when the fault is reported in a prefab
    // rather than in the scene that places it; the marker is then searched in that prefab's text.
    const char* file = "Bad.json";
};

// A scene that is running when the broken one is asked for.
const char* kGood = R"({"objects": [
  {"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},
  {"id": "saldo", "name": "Saldo", "components": [{"type": "Text"}]},
  {"id": "dinheiro", "name": "Dinheiro", "components": [{"type": "Dinheiro", "MoneyUI": "@saldo#Text"}]}
]})";

const BrokenScene kCases[] = {
    {"MissingComma", R"({"objects": [
  {"id": "a",
   "name": "A"
   "tag": "X"}
]})",
     "\"tag\": \"X\"", "syntax error"},
    {"TrailingComma", R"({"objects": [
  {"id": "a", "name": "A"},
]})",
     "]}", "syntax error"},
    {"UnclosedString", R"({"objects": [
  {"id": "a", "name": "A},
  {"id": "b"}
]})",
     "\"name\": \"A}", "syntax error"},
    {"UnclosedBrackets", R"({"objects": [
  {"id": "a", "name": "A"})",
     "{\"id\": \"a\", \"name\": \"A\"}", "syntax error"},
    {"NotJsonAtAll", R"(objects: none)", "objects: none", "syntax error"},
    {"DuplicateKey", R"({"objects": [
  {"id": "a", "name": "A",
   "components": [{"type": "Text"}],
   "components": [{"type": "Button"}]}
]})",
     "\"components\": [{\"type\": \"Button\"}]", "duplicate key 'components'"},
    {"DuplicateFieldKey", R"({"objects": [
  {"id": "a", "components": [{"type": "Text", "text": "um",
     "text": "dois"}]}
]})",
     "\"dois\"", "duplicate key 'text'"},
    {"TopLevelNotAnObject", R"([
  {"id": "a"}
])",
     "[", "\"objects\""},
    {"UnknownTopLevelKey", R"({
  "objects": [],
  "objetos": []
})",
     "\"objetos\"", "unknown key 'objetos'"},
    {"UnknownComponent", R"({"objects": [
  {"id": "a", "name": "A", "components": [
    {"type": "Text"},
    {"type": "Nada"}
  ]}
]})",
     "\"Nada\"", "unknown component type 'Nada'"},
    {"UnknownField", R"({"objects": [
  {"id": "saldo", "components": [{"type": "Text"}]},
  {"id": "d", "name": "D", "components": [
    {"type": "Dinheiro",
     "MoneyUI": "@saldo#Text",
     "MoneyUX": "@saldo#Text"}
  ]}
]})",
     "\"MoneyUX\"", "unknown field 'MoneyUX' of Dinheiro on object 'D'"},
    {"WrongFieldType", R"({"objects": [
  {"id": "t", "name": "T", "components": [
    {"type": "Text",
     "text": "ok",
     "fontSize": "big"}
  ]}
]})",
     "\"fontSize\"", "object 'T', component Text, field fontSize: expected a number, got \"big\""},
    {"WrongTypeInsideAList", R"({"objects": [
  {"id": "m", "components": [{"type": "Menu"}]},
  {"id": "b", "name": "B", "components": [
    {"type": "Button", "onClick": [
      {"target": "@m#Menu", "call": "fecharapp"},
      7
    ]}
  ]}
]})",
     "      7", "field onClick: expected a binding"},
    {"WrongObjectProperty", R"({"objects": [
  {"id": "a",
   "active": "yes"}
]})",
     "\"active\"", "expected true or false"},
    {"UnknownObjectKey", R"({"objects": [
  {"id": "a",
   "colour": "#ff0000"}
]})",
     "\"colour\"", "unknown key 'colour' in an object"},
    {"ShortPosition", R"({"objects": [
  {"id": "a", "transform": {
     "position": [1, 2]}}
]})",
     "\"position\"", "expected a list of 3 numbers"},
    {"DanglingReference", R"({"objects": [
  {"id": "saldo", "components": [{"type": "Text"}]},
  {"id": "d", "name": "D", "components": [
    {"type": "Dinheiro",
     "MoneyUI": "@ninguem#Text"}
  ]}
]})",
     "@ninguem", "object 'D', component Dinheiro, field MoneyUI: reference to unknown id 'ninguem'"},
    {"ReferenceToAMissingComponent", R"({"objects": [
  {"id": "saldo", "components": [{"type": "Button"}]},
  {"id": "d", "name": "D", "components": [
    {"type": "Dinheiro",
     "MoneyUI": "@saldo"}
  ]}
]})",
     "\"MoneyUI\"", "object 'saldo' has no Text component"},
    {"ReferenceOfTheWrongKind", R"({"objects": [
  {"id": "saldo", "components": [{"type": "Button"}]},
  {"id": "d", "name": "D", "components": [
    {"type": "Dinheiro",
     "MoneyUI": "@saldo#Button"}
  ]}
]})",
     "\"MoneyUI\"", "is a Button, not a Text"},
    {"DanglingParent", R"({"objects": [
  {"id": "a"},
  {"id": "b",
   "parent": "@c"}
]})",
     "\"parent\"", "unknown id 'c'"},
    {"DuplicateId", R"({"objects": [
  {"id": "a", "name": "First"},
  {"id": "b", "children": [
    {"id": "a", "name": "Second"}
  ]}
]})",
     "\"Second\"", "duplicate id 'a'"},
    {"BadPrefabName", R"({"objects": [
  {"id": "a"},
  {"id": "car",
   "prefab": "../Menu"}
]})",
     "\"prefab\"", "bad prefab name '../Menu'"},
    {"UnknownPrefab", R"({"objects": [
  {"id": "car",
   "prefab": "Nada"}
]})",
     "\"prefab\"", "unknown prefab 'Nada'"},
    {"PrefabPlacingItself", R"({"objects": [
  {"id": "ok", "prefab": "Ok"},
  {"id": "loop",
   "prefab": "Loop"}
]})",
     "\"prefab\": \"Loop\"", "prefab 'Loop' places itself", "prefabs/Loop.json"},
    {"PrefabsPlacingEachOther", R"({"objects": [
  {"id": "ping",
   "prefab": "Ping"}
]})",
     "\"prefab\": \"Ping\"", "prefab 'Ping' places itself", "prefabs/Pong.json"},
    {"OverrideOfUnknownId", R"({"objects": [
  {"id": "car", "prefab": "Ok", "overrides": {
     "porta": {"active": false}}}
]})",
     "\"porta\"", "override of unknown id 'porta'"},
    {"OverrideOfUnknownField", R"({"objects": [
  {"id": "car", "prefab": "Ok", "overrides": {
     "label#Text": {
       "texto": "x"}}}
]})",
     "\"texto\"", "unknown field 'texto' of Text"},
    {"BindingToAnUnknownOperation", R"({"objects": [
  {"id": "m", "components": [{"type": "Menu"}]},
  {"id": "b", "components": [
    {"type": "Button", "onClick": [
      {"target": "@m#Menu",
       "call": "Voar"}
    ]}
  ]}
]})",
     "\"Voar\"", "Menu has no operation 'Voar'"},
    {"BindingWithAWrongArgumentType", R"({"objects": [
  {"id": "m", "components": [{"type": "Menu"}]},
  {"id": "b", "components": [
    {"type": "Button", "onClick": [
      {"target": "@m#Menu", "call": "ChangeScene",
       "arg": 5}
    ]}
  ]}
]})",
     "\"arg\"", "expected a text argument, got 5"},
    {"BindingWithoutItsArgument", R"({"objects": [
  {"id": "m", "components": [{"type": "Menu"}]},
  {"id": "b", "components": [
    {"type": "Button", "onClick": [
      {"target": "@m#Menu", "call": "ChangeScene"}
    ]}
  ]}
]})",
     "\"ChangeScene\"", "Menu.ChangeScene needs a text as \"arg\""},
    {"BindingWithAnArgumentItDoesNotTake", R"({"objects": [
  {"id": "d", "components": [{"type": "Dinheiro", "MoneyUI": null}]},
  {"id": "b", "components": [
    {"type": "Button", "onClick": [
      {"target": "@d#Dinheiro", "call": "GASOLINA",
       "arg": 125}
    ]}
  ]}
]})",
     "\"arg\"", "Dinheiro.GASOLINA takes no argument"},
    {"FaultAfterPhysicsAndSound", R"({"objects": [
  {"id": "car", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}, {"type": "AudioSource"}],
   "children": [{"id": "wheel", "components": [{"type": "WheelCollider"}, {"type": "SphereCollider"}]}]},
  {"id": "ground", "components": [{"type": "BoxCollider"}]},
  {"id": "t", "components": [{"type": "Text",
     "fontSize": true}]}
]})",
     "\"fontSize\"", "expected a number, got true"},
    {"BindingToADanglingTarget", R"({"objects": [
  {"id": "b", "components": [
    {"type": "Button", "onClick": [
      {"target": "@m#Menu",
       "call": "fecharapp"}
    ]}
  ]}
]})",
     "\"@m#Menu\"", "reference to unknown id 'm'"},
    // Numbers a field's type cannot hold are refused, never wrapped.
    {"IntFieldBeyondItsRange", R"({"objects": [
  {"id": "t", "components": [{"type": "InputField",
     "text": "x",
     "characterLimit": 1e20}]}
]})",
     "1e20", "whole number out of range"},
    {"IntFieldJustBeyondItsRangeWithAFraction", R"({"objects": [
  {"id": "t", "components": [{"type": "InputField",
     "characterLimit": 3000000000.0}]}
]})",
     "3000000000.0", "whole number out of range"},
    {"IntFieldOfAHugeUnsigned", R"({"objects": [
  {"id": "t", "components": [{"type": "InputField",
     "characterLimit": 18446744073709551615}]}
]})",
     "18446744073709551615", "whole number out of range"},
    {"FloatFieldBeyondItsRange", R"({"objects": [
  {"id": "t", "components": [{"type": "Text",
     "fontSize": 1e300}]}
]})",
     "1e300", "number out of range"},
    {"PositionBeyondTheFloatRange", R"({"objects": [
  {"id": "a", "transform": {
     "position": [0, 1e39, 0]}}
]})",
     "1e39", "number out of range"},
    {"LayerOfAHugeNumber", R"({"objects": [
  {"id": "a",
   "layer": 4294967301}
]})",
     "4294967301", "expected a layer 0 to 31"},
};

// `EngineTest` already brings the googletest base class, so the parameter comes from
// `WithParamInterface`; `TestWithParam` would bring in that base a second time.
class LoaderErrors : public EngineTest, public ::testing::WithParamInterface<BrokenScene> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder.scene("Good", kGood);
        // The sound prefab for the override cases: it has an id `label` with a Text, so
        // `label#Text` resolves and only the field `texto` is wrong, while `porta` matches no id
        // in it.
        folder.prefab("Ok", R"({"objects": [{"id": "root", "name": "Ok", "children": [
  {"id": "label", "components": [{"type": "Text"}]}]}]})");
        // Places itself on its third line, so the expected message points to `prefabs/Loop.json:3`
        // and not to the scene that asked for it.
        folder.prefab("Loop", R"({"objects": [{"id": "root", "children": [
  {"id": "again",
   "prefab": "Loop"}
]}]})");
        folder.prefab("Ping", R"({"objects": [{"id": "root", "children": [
  {"id": "pong", "prefab": "Pong"}]}]})");
        folder.prefab("Pong", R"({"objects": [{"id": "root", "children": [
  {"id": "ping",
   "prefab": "Ping"}]}]})");
        // The engine is made before `Bad.json` exists; the tests write that file later, and the
        // load by name must still find it.
        engine = makeEngine(folder.path());
    }

    // 1-based line of the first line holding the marker, in the scene or prefab text.
    static int lineOf(const std::string& text, const std::string& marker) {
        const auto at = text.find(marker);
        if (at == std::string::npos) return -1;
        return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
    }
    // The scene's text comes straight from the table, a prefab's from the file `SetUp` wrote, so
    // the expected line follows the prefab when it is edited.
    std::string textOf(const BrokenScene& c) const {
        return std::string(c.file) == "Bad.json" ? c.text : readFile(folder.path() / c.file);
    }

    // Declared before the engine so that it is destroyed after it: members go in reverse order,
    // and the engine was built on this folder's path.
    TempFolder folder;
    std::unique_ptr<Engine> engine;
};

TEST_P(LoaderErrors, OneLineWithFileLineAndCause) {
    const BrokenScene& c = GetParam();
    const fs::path file = folder.scene("Bad", c.text);
    const int line = lineOf(textOf(c), c.marker);
    // Catches a mistake in the table itself, such as a marker with a typo, before it can look like
    // a fault of the loader.
    ASSERT_GT(line, 0) << "marker not found";

    // Uses the engine only for its world. No scene has been loaded, so anything found there
    // afterwards was left by the failed load.
    SceneLoader loader(engine->world(), folder.path() / "prefabs");
    std::string error;
    ASSERT_FALSE(loader.loadFile(file, error));
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    const std::string expectedFile = (folder.path() / c.file).string();
    const std::string head = expectedFile + ":" + std::to_string(line) + ": ";
    // `rfind` with position 0 can match only at the start, so this is a starts-with test: the
    // path, line and separator must open the message with nothing before them.
    EXPECT_EQ(error.rfind(head, 0), 0u) << "expected to start with " << head << "\n got: " << error;
    EXPECT_NE(error.find(c.cause), std::string::npos) << "expected the cause '" << c.cause << "'\n got: " << error;
    // Matters most for cases whose fault comes late, such as FaultAfterPhysicsAndSound, where a
    // car, a wheel and the ground stand before the bad `fontSize`.
    EXPECT_EQ(engine->world().objectCount(), 0u);
    EXPECT_TRUE(engine->world().components().empty());
}

TEST_P(LoaderErrors, NothingOfTheSceneLoadsAndThePreviousOneKeepsRunning) {
    const BrokenScene& c = GetParam();
    folder.scene("Bad", c.text);
    ASSERT_TRUE(engine->scenes().loadNow("Good"));
    frames(*engine, 2);
    const size_t objects = engine->world().objectCount();
    const size_t components = engine->world().components().size();
    // Kept as a pointer, to tell the same object from an equal one: a scene thrown away and loaded
    // again would match the counts but hardly this address.
    GameObject* saldo = engine->world().find("Saldo");

    // The immediate way in: the refusal comes back as the return value, and also writes the first
    // of the two log lines counted below.
    EXPECT_FALSE(engine->scenes().loadNow("Bad"));
    EXPECT_EQ(engine->world().objectCount(), objects);
    EXPECT_EQ(engine->world().components().size(), components);
    EXPECT_EQ(engine->scenes().activeScene(), "Good");
    EXPECT_EQ(engine->world().find("Saldo"), saldo);

    // Asked for from a frame, the same: one log line, and the display still runs.
    engine->scenes().loadScene("Bad");
    // Changes the value behind the display after the refusal. The Dinheiro component must copy it
    // into the Saldo text in the next frame, so a scene that is still present but no longer
    // stepped would fail here.
    DataGame::Result = 42.0f;
    // One frame has two things to do: take up the load that was asked for, and step the running
    // scene.
    frames(*engine, 1);
    EXPECT_EQ(engine->world().objectCount(), objects);
    EXPECT_EQ(component<Text>(*engine, "Saldo").text, engine->formatter().currency(42.0));
    const auto logged = logLinesWith(*engine, "Scene 'Bad' not loaded: ");
    // One line from `loadNow` and one from `loadScene`. A third would mean that the refused
    // request is tried again or reported twice.
    ASSERT_EQ(logged.size(), 2u);
    // A plain `find` this time, because the log line has its own words before the file name. Index
    // 1 is the later request, the one made through `loadScene`.
    EXPECT_NE(logged[1].find(std::string(c.file) + ":" + std::to_string(lineOf(textOf(c), c.marker)) + ": "),
              std::string::npos)
        << logged[1];
    // A refused scene file is a load error, told in the log; it must not count as a failure of the
    // engine's running parts.
    EXPECT_EQ(engine->failures().totalFailures(), 0u);
}

// Each case runs both tests above, with a fresh folder and engine for each. Names must be unique
// and hold only letters, digits or underscores, as googletest builds the test's name from them.
INSTANTIATE_TEST_SUITE_P(Cases, LoaderErrors, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BrokenScene>& info) { return info.param.name; });


// A scene like the town's, cut short at one place after its car, its chooser and the car's
// physics and sound are made: the roll-back frees what was made and the running scene, with
// its own car and chooser already stepped, keeps going.
const char* kDriving = R"({"objects": [
  {"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},
  {"id": "emUso", "name": "CarroEmUso", "components": [
    {"type": "CarInUse", "cars": ["@c0"], "perCar": ["@loja"], "defaultCar": 0}]},
  {"id": "carros", "name": "Carros", "children": [
    {"id": "c0", "prefab": "Carro", "name": "Veiculo0"}]},
  {"id": "loja", "name": "Loja", "active": false, "components": [{"type": "Text"}]}%s
]})";

struct CutShort {
    const char* name;
    // Starts with a comma, because the `%s` in `kDriving` directly follows the last object's
    // closing brace; without it the case would stop at a syntax error and make nothing.
    const char* extra;  // put after the last object
    const char* cause;
};

// The faults are of different kinds: a type, a field's value, a reference and a chain of parents.
// In UnknownTypeInASecondCar the car `c1` is sound and `c2` holds a whole `Carro` ahead of its bad
// part, so several cars are involved in one failure. In ParentLoop `x` hangs from `y` and `y` from
// `x`, which no single object shows.
const CutShort kCutShort[] = {
    {"UnknownTypeAfterEverything", R"(,
  {"id": "caminhao", "components": [{"type": "Rigidbody"}, {"type": "VeiculoDeTrabalho"}]})",
     "unknown component type 'VeiculoDeTrabalho'"},
    {"UnknownTypeInASecondCar", R"(,
  {"id": "c1", "prefab": "Carro", "parent": "@carros", "overrides": {"radio": {"active": false}}},
  {"id": "c2", "prefab": "CarroQuebrado"})",
     "unknown component type 'Nada'"},
    {"FieldReadLast", R"(,
  {"id": "t", "components": [{"type": "Text", "fontSize": "grande"}]})",
     "expected a number"},
    {"DanglingReferenceFromAChooser", R"(,
  {"id": "outro", "components": [{"type": "CarInUse", "cars": ["@ninguem"], "defaultCar": 0}]})",
     "reference to unknown id 'ninguem'"},
    {"ParentLoop", R"(,
  {"id": "x", "parent": "@y"},
  {"id": "y", "parent": "@x"})",
     "its own ancestor"},
};

class LoaderRollBack : public EngineTest, public ::testing::WithParamInterface<CutShort> {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A car whose wheel, radio and lights hang below it, with physics on body and wheel.
        folder.prefab("Carro", R"({"objects": [{"id": "carro", "components": [
    {"type": "Rigidbody", "mass": 1200}, {"type": "BoxCollider", "size": [1.8, 0.6, 4.2]}], "children": [
  {"id": "roda", "components": [{"type": "WheelCollider", "radius": 0.34}]},
  {"id": "radio", "components": [{"type": "AudioSource", "clip": "bassTrack", "loop": true, "playOnAwake": true}]},
  {"id": "farois", "active": false, "components": [{"type": "MeshShape", "shape": "sphere"}, {"type": "Renderer"}]}]}]})");
        // The whole car comes first and the unknown type last, after an AudioSource on the same
        // object, so the fault sits behind valid physics and sound, inside a prefab within a
        // prefab.
        folder.prefab("CarroQuebrado", R"({"objects": [{"id": "carro", "children": [
  {"id": "inteiro", "prefab": "Carro"},
  {"id": "ruim", "components": [{"type": "AudioSource"}, {"type": "Nada"}]}]}]})");
        // Dropping the two characters of `%s` leaves the valid scene. The mark is replaced as
        // plain text, not by a printf call, so a percent sign elsewhere would need no escape.
        folder.scene("Bom", std::string(kDriving).replace(std::string(kDriving).find("%s"), 2, ""));
        engine = makeEngine(folder.path());
    }

    TempFolder folder;
    std::unique_ptr<Engine> engine;
};

TEST_P(LoaderRollBack, FreesWhatWasMadeAndTheDrivingSceneGoesOn) {
    const CutShort& c = GetParam();
    // The same text as the running scene plus the fault, so both have objects with the same names
    // and a chooser of their own; a mix-up between the two worlds would show in the checks below.
    std::string bad = kDriving;
    bad.replace(bad.find("%s"), 2, c.extra);
    folder.scene("Quebrado", bad);
    ASSERT_TRUE(engine->scenes().loadNow("Bom"));
    // Lets the chooser and the car's physics run before the bad load, so the roll-back happens
    // beside parts that are already in use.
    frames(*engine, 3);
    CarInUse* chooser = engine->world().findFirstComponent<CarInUse>();
    ASSERT_NE(chooser, nullptr);
    const size_t objects = engine->world().objectCount();
    const size_t components = engine->world().components().size();

    EXPECT_FALSE(engine->scenes().loadNow("Quebrado"));
    EXPECT_EQ(engine->world().objectCount(), objects);
    EXPECT_EQ(engine->world().components().size(), components);
    // The running scene's chooser must still be the one found, not one left from the refused
    // scene.
    EXPECT_EQ(engine->world().findFirstComponent<CarInUse>(), chooser);
    const auto logged = logLinesWith(*engine, "Scene 'Quebrado' not loaded: ");
    // Only one load was refused in this test, so one line is expected; the assertion also guards
    // the read of `logged[0]`.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(c.cause), std::string::npos) << logged[0];

    // The running scene steps on, and goes as a whole when a good scene replaces it.
    frames(*engine, 3);
    EXPECT_TRUE(object(*engine, "Veiculo0").activeSelf());
    // The scene file starts Loja inactive, so it can be active only because the chooser, with car
    // 0 as its default, turned on that car's `perCar` entry.
    EXPECT_TRUE(object(*engine, "Loja").activeSelf()) << "the chooser shows its car's own part";
    ASSERT_TRUE(engine->scenes().loadNow("Bom"));
    frames(*engine, 2);
    // The same scene again must give the same count. Objects left from the first run or from the
    // refused load would make it larger.
    EXPECT_EQ(engine->world().objectCount(), objects);
    EXPECT_EQ(engine->failures().totalFailures(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoaderRollBack, ::testing::ValuesIn(kCutShort),
                         [](const ::testing::TestParamInfo<CutShort>& info) { return info.param.name; });

}  // namespace
}  // namespace av::test
