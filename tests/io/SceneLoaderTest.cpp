// What a good scene file gives: objects, properties, transforms, references (forward ones too),
// bindings, prefabs placed with overrides, and references into instances ("car1/door").
#include "garage/Menu.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ObjectSwitch.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/EngineTestSupport.hpp"
#include "state/Dinheiro.hpp"
#include "state/codigodinheiro.hpp"

namespace av::test {
namespace {

// Loads small scenes written inline as JSON and compares the resulting world with the text. The
// fixture writes one prefab, "Carro", into a temporary folder and builds an engine over that
// folder; load() then puts a scene into that engine, and the tests find objects and components by
// name. References are checked by address, so a copy with equal values would not pass. Tests of
// refused scenes call loadText themselves, because load() asserts success, and the last test
// builds a second engine over the shipped scenes.
class Loader : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The ids in here are local to the prefab, and the Dinheiro on the root points at its own
        // child through one of them. The order of the children matters to the tests: the door is
        // child(0) and the label child(1).
        folder.prefab("Carro", R"({"objects": [
  {"id": "root", "name": "Carro", "tag": "Car", "components": [{"type": "Dinheiro", "MoneyUI": "@label#Text"}],
   "children": [
     {"id": "door", "name": "Porta", "transform": {"position": [1, 0, 0]}},
     {"id": "label", "name": "Placa", "components": [{"type": "Text", "text": "ABC-1234", "fontSize": 12}]}
   ]}
]})");
        engine = makeEngine(folder.path());
    }
    void load(const std::string& text) {
        std::string error;
        // ASSERT_TRUE needs a function returning void and leaves only this helper, so after a
        // failed load the calling test still runs on.
        ASSERT_TRUE(loadText(*engine, text, error)) << error;
    }

    // Declared before the engine, so it is destroyed after it: members go in reverse order, and
    // the engine never outlives its folder.
    TempFolder folder;
    std::unique_ptr<Engine> engine;
};

TEST_F(Loader, ObjectsPropertiesAndTransforms) {
    load(R"({"name": "T", "description": "d", "objects": [
      {"id": "a", "name": "Alpha", "tag": "DATA", "layer": 5, "active": false,
       "transform": {"position": [1, 2, 3], "rotation": [90, 0, 0], "scale": [2, 2, 2]},
       "children": [{"id": "b"}]},
      {"id": "c", "parent": "@a", "transform": {"position": [0, 0, 1]}}
    ]})");
    GameObject& a = object(*engine, "Alpha");
    EXPECT_EQ(a.tag(), "DATA");
    EXPECT_EQ(a.layer(), 5);
    EXPECT_FALSE(a.activeSelf());
    // Forward is +z, and a turn of 90 degrees about x takes (0, 0, 1) to (0, -1, 0).
    EXPECT_NEAR(a.transform().forward().y, -1.0f, 1e-5f);
    // The two children arrive by different routes: "b" is nested under "children", while "c"
    // stands at the top level and names its parent. The nested one comes first.
    ASSERT_EQ(a.childCount(), 2u);
    EXPECT_EQ(a.child(0).name(), "b");  // an object without a name takes its id
    GameObject& c = a.child(1);
    EXPECT_EQ(c.name(), "c");
    // (0, 0, 1) under a parent turned (90, 0, 0) and scaled 2 lies 2 below it.
    EXPECT_NEAR(c.transform().position().y, 0.0f, 1e-5f);
    // The offset (0, 0, 1) becomes (0, -2, 0) after scale and turn, so the world position is (1,
    // 2, 3) + (0, -2, 0) = (1, 0, 3): y falls to 0 and z stays 3.
    EXPECT_NEAR(c.transform().position().z, 3.0f, 1e-5f);
}

TEST_F(Loader, ReferencesMayPointForwardAndBindingsCarryTheirArgument) {
    // The button names "m", and the panel names "field", before either is declared, so references
    // can only be resolved once all the objects of the scene exist.
    load(R"({"objects": [
      {"id": "b", "name": "B", "components": [{"type": "Button", "onClick": [
         {"target": "@m#Menu", "call": "ChangeScene", "arg": "Cidade"},
         {"target": "@m", "call": "fecharapp"}]}]},
      {"id": "m", "name": "M", "components": [{"type": "Menu"}]},
      {"id": "panel", "name": "Panel", "components": [
         {"type": "codigodinheiro", "codigo": "x", "texto": "@field", "canvas": "@m"}]},
      {"id": "field", "components": [{"type": "InputField", "text": "typed"}]}
    ]})");
    Button& b = component<Button>(*engine, "B");
    ASSERT_EQ(b.onClick.size(), 2u);
    EXPECT_EQ(b.onClick[0].targetType, "Menu");
    EXPECT_EQ(b.onClick[0].call, "ChangeScene");
    // std::get throws when the variant holds another type, so this also checks that the argument
    // was stored as a string.
    EXPECT_EQ(std::get<std::string>(b.onClick[0].arg), "Cidade");
    EXPECT_EQ(b.onClick[1].targetType, "Menu");  // "@m" alone: the first component of the object
    EXPECT_TRUE(b.calls("Menu", "fecharapp"));
    EXPECT_FALSE(b.calls("Menu", "Voar"));
    auto& panel = component<codigodinheiro>(*engine, "Panel");
    // The type of the receiving field decides what a bare "@id" means: for texto it is the
    // InputField on the object, while for canvas "@m" is the object itself, not its Menu.
    EXPECT_EQ(panel.texto->text, "typed");
    EXPECT_EQ(&panel.canvas.get(), &object(*engine, "M"));
}

TEST_F(Loader, PrefabsPlacedWithOverridesAndReferencesIntoInstances) {
    // Override keys are prefab ids: "door" alone changes the object, and "label#Text" changes one
    // component on it. The scene reaches into an instance with a slash, as in "@car2/label#Text".
    load(R"({"objects": [
      {"id": "garage", "name": "Garagem"},
      {"id": "car1", "prefab": "Carro", "name": "Carro1", "parent": "@garage",
       "transform": {"position": [10, 0, 0]},
       "overrides": {"door": {"active": false, "name": "PortaAberta"},
                     "label#Text": {"text": "AVE-0001"}}},
      {"id": "car2", "prefab": "Carro"},
      {"id": "switch", "name": "Switch", "components": [
         {"type": "ObjectSwitch", "target": "@car1/door"},
         {"type": "Button", "onClick": [{"target": "@car2#Dinheiro", "call": "GASOLINA"}]}]},
      {"id": "display", "name": "Display", "components": [{"type": "Dinheiro", "MoneyUI": "@car2/label#Text"}]}
    ]})");
    World& w = engine->world();
    GameObject& car1 = object(*engine, "Carro1");
    GameObject& car2 = object(*engine, "Carro");  // no name given: the prefab's
    EXPECT_EQ(car1.parent(), &object(*engine, "Garagem"));
    EXPECT_EQ(car1.tag(), "Car");
    EXPECT_FLOAT_EQ(car1.transform().position().x, 10.0f);
    ASSERT_EQ(car1.childCount(), 2u);
    // Overrides change the instance, not the prefab: car2 has the prefab's values.
    EXPECT_EQ(car1.child(0).name(), "PortaAberta");
    EXPECT_FALSE(car1.child(0).activeSelf());
    EXPECT_EQ(car2.child(0).name(), "Porta");
    EXPECT_TRUE(car2.child(0).activeSelf());
    EXPECT_EQ(car1.child(1).getComponent<Text>()->text, "AVE-0001");
    EXPECT_EQ(car2.child(1).getComponent<Text>()->text, "ABC-1234");
    // The override named only "text", so the prefab's font size must survive: an override replaces
    // single properties, not the whole component.
    EXPECT_FLOAT_EQ(car1.child(1).getComponent<Text>()->fontSize, 12.0f);
    // A reference inside the prefab stays inside its own instance.
    EXPECT_EQ(&car1.getComponent<Dinheiro>()->MoneyUI.get(), car1.child(1).getComponent<Text>());
    EXPECT_EQ(&car2.getComponent<Dinheiro>()->MoneyUI.get(), car2.child(1).getComponent<Text>());
    // References from the scene into instances.
    EXPECT_EQ(&component<ObjectSwitch>(*engine, "Switch").target.get(), &car1.child(0));
    // Display's own Dinheiro and the one on car2 end up sharing this single Text.
    EXPECT_EQ(&component<Dinheiro>(*engine, "Display").MoneyUI.get(), car2.child(1).getComponent<Text>());
    // With no slash, "@car2#Dinheiro" looks on the root of the instance.
    EXPECT_EQ(component<Button>(*engine, "Switch").onClick[0].target.raw(), car2.getComponent<Dinheiro>());
    // The tag is written once, in the prefab; both instances carry it, and no other object in the
    // scene has it.
    EXPECT_EQ(w.findAllWithTag("Car").size(), 2u);
}

TEST_F(Loader, InstanceIdsAreNotSceneIds) {
    std::string error;
    // "door" exists only inside the instance, so the scene would have to write "@car1/door". The
    // bare id must be refused, not matched to the prefab's child.
    EXPECT_FALSE(loadText(*engine, R"({"objects": [
      {"id": "car1", "prefab": "Carro"},
      {"id": "s", "components": [{"type": "ObjectSwitch", "target": "@door"}]}
    ]})",
                          error));
    EXPECT_NE(error.find("unknown id 'door'"), std::string::npos) << error;
    // A refused scene leaves nothing behind, not even car1, whose own entry is valid.
    EXPECT_EQ(engine->world().objectCount(), 0u);
}

TEST_F(Loader, APlacedPrefabNeedsAnId) {
    std::string error;
    // The line breaks inside this string are part of the test: the faulty object stands on its
    // second line, which the message below must name.
    EXPECT_FALSE(loadText(*engine, R"({"objects": [
  {"prefab": "Carro"}
]})",
                          error));
    // rfind with start position 0 can match only at the very beginning, so this is a "starts with"
    // check.
    EXPECT_EQ(error.rfind("test.json:2: ", 0), 0u) << error;
    EXPECT_NE(error.find("needs an \"id\""), std::string::npos) << error;
}

TEST_F(Loader, NullReferencesAreEmptyAndColoursReadBothWays) {
    load(R"({"objects": [
      {"id": "d", "name": "D", "components": [{"type": "Dinheiro", "MoneyUI": null}]},
      {"id": "t", "name": "T", "components": [{"type": "Text", "color": "#ff000080"}]},
      {"id": "u", "name": "U", "components": [{"type": "Text", "color": [0, 1, 0]}]}
    ]})");
    // A null reference is accepted by the loader and gives an empty one, unlike an unknown id,
    // which fails the load.
    EXPECT_FALSE(component<Dinheiro>(*engine, "D").MoneyUI.valid());
    const Vec4 red = component<Text>(*engine, "T").color;
    EXPECT_FLOAT_EQ(red.x, 1.0f);
    // The last pair of hex digits is alpha: 0x80 is 128, so w is 128 / 255, about 0.502.
    EXPECT_NEAR(red.w, 128.0f / 255.0f, 1e-6f);
    // An array of three numbers leaves alpha out, and it becomes fully opaque.
    EXPECT_FLOAT_EQ(component<Text>(*engine, "U").color.w, 1.0f);
}

TEST_F(Loader, ADisabledComponentWakesButGetsNoFrameSteps) {
    load(R"({"objects": [
      {"id": "saldo", "name": "Saldo", "components": [{"type": "Text", "text": "antes"}]},
      {"id": "d", "name": "D", "components": [{"type": "Dinheiro", "enabled": false, "MoneyUI": "@saldo#Text"}]}
    ]})");
    EXPECT_FALSE(component<Dinheiro>(*engine, "D").enabled());
    frames(*engine, 3);
    // Had the disabled component run a frame, it would have replaced this text with the balance,
    // as it does below once enabled.
    EXPECT_EQ(component<Text>(*engine, "Saldo").text, "antes");
    component<Dinheiro>(*engine, "D").setEnabled(true);
    frames(*engine, 1);
    // The expected text comes from the engine's own formatter, so the check does not depend on how
    // a locale writes money.
    EXPECT_EQ(component<Text>(*engine, "Saldo").text, engine->formatter().currency(0.0));
}

TEST_F(Loader, ShippedMenuLoads) {
    // The fixture's engine sees only the temporary folder, so the shipped scenes need an engine of
    // their own.
    auto shipped = makeEngine(shippedScenes());
    ASSERT_TRUE(shipped->scenes().loadNow("Menu"));
    EXPECT_NE(shipped->world().findWithTag("DATA"), nullptr);
    // loadNow returning true is not enough here: the log must also hold no line saying that
    // something was not loaded.
    EXPECT_TRUE(logLinesWith(*shipped, "not loaded").empty());
}

}  // namespace
}  // namespace av::test
