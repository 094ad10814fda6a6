// What a scene file may say about materials, textures and shapes, and what it may not.
#include "RenderTestSupport.hpp"
#include "platform/io/SceneChecker.hpp"
#include "platform/render/MaterialAsset.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/TextureAsset.hpp"
#include "support/GameRegistry.hpp"

namespace av::test {
namespace {

using SceneFieldsTest = RenderTest;

// Feeds scene text to the loader and checks what arrives in the materials, textures, shapes and
// renderers, or which error comes back. References are written with object ids, while the tests
// find the loaded objects by name. Most tests load straight into the engine's world. The last one
// writes a scene file instead and lets checkScenes() read the folder.
TEST_F(SceneFieldsTest, AMaterialIsCompleteAsSoonAsTheSceneIsLoaded) {
    loadOrFail(R"({"id": "listras", "name": "Listras", "components": [{"type": "Texture", "pattern": "stripes"}]},
                  {"id": "pintura", "name": "Pintura", "components": [{"type": "Material", "shader": "Unlit", "color": "#ff0000",
                   "mainTexture": "@listras#Texture", "floats": {"_Metallic": 0.25, "_Faixa": 3}}]},
                  {"name": "Roda", "components": [{"type": "MeshShape", "shape": "wheel", "radius": 0.34, "length": 0.22},
                   {"type": "Renderer", "sharedMaterial": "@pintura#Material"}]})");
    const Material& m = component<MaterialAsset>("Pintura").material();
    EXPECT_EQ(m.name(), "Pintura");
    EXPECT_EQ(m.shader().name(), "Unlit");
    EXPECT_EQ(m.color(), Vec4(1, 0, 0, 1));
    EXPECT_EQ(m.mainTexture(), &component<TextureAsset>("Listras").texture());
    EXPECT_FLOAT_EQ(m.getFloat("_Metallic"), 0.25f);
    EXPECT_FLOAT_EQ(m.getFloat("_Faixa"), 3.0f);
    EXPECT_EQ(component<Renderer>("Roda").drawnMaterial(), &m);
    EXPECT_EQ(component<MeshShape>("Roda").shape, MeshKind::Wheel);
    EXPECT_FLOAT_EQ(component<MeshShape>("Roda").radius, 0.34f);
}

TEST_F(SceneFieldsTest, APlacedPrefabsOverridesReachItsMaterial) {
    // The temporary stream closes at the end of this statement, so the prefab is complete on disk
    // before the load below looks for it.
    std::ofstream(folder.scenes() / "prefabs" / "Carro.json") << R"({"objects": [{"id": "carro", "children": [
        {"id": "pintura", "components": [{"type": "Material", "color": "#ff0000", "floats": {"_Metallic": 0.3}}]},
        {"id": "carroceria", "components": [{"type": "Renderer", "sharedMaterial": "@pintura#Material"}]}]}]})";
    // The override key uses the id inside the prefab plus the component type. Only c2 carries one,
    // so c1 must keep the prefab's red.
    loadOrFail(R"({"id": "c1", "prefab": "Carro", "name": "Carro1"},
                  {"id": "c2", "prefab": "Carro", "name": "Carro2",
                   "overrides": {"pintura#Material": {"color": "#0000ff", "floats": {"_Metallic": 0.8}}}})");
    const auto& renderers = engine->world().findAllComponents<Renderer>();
    ASSERT_EQ(renderers.size(), 2u);
    // Relies on renderers being listed in load order: index 0 belongs to Carro1, index 1 to
    // Carro2.
    EXPECT_EQ(renderers[0]->drawnMaterial()->color(), Vec4(1, 0, 0, 1));
    EXPECT_EQ(renderers[1]->drawnMaterial()->color(), Vec4(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(renderers[1]->drawnMaterial()->getFloat("_Metallic"), 0.8f);
    EXPECT_NE(renderers[0]->drawnMaterial(), renderers[1]->drawnMaterial()) << "each instance has its own material";
}

TEST_F(SceneFieldsTest, BadValuesFailTheLoadAtTheirLine) {
    struct Case {
        const char* what;
        // load() puts this between the brackets of an objects array without adding a line break,
        // so lines counted here are also the lines of the loaded text.
        std::string objects;
        int line;
        // Only a part of the error, searched for anywhere in it, so a case can leave out details
        // such as the full path of an unreadable file.
        std::string message;
    };
    const Case cases[] = {
        {"unknown shader", "{\"components\": [{\"type\": \"Material\",\n \"shader\": \"Custom/Car\"}]}", 2,
         "unknown shader 'Custom/Car' (there are: Standard, Unlit)"},
        {"unknown pattern", "{\"components\": [{\"type\": \"Texture\",\n\n \"pattern\": \"dots\"}]}", 3,
         "expected \"solid\", \"stripes\", \"checks\", \"gradient\", \"noise\", \"tiles\", \"windows\" or \"shopfront\", got \"dots\""},
        {"texture too small", "{\"components\": [{\"type\": \"Texture\", \"width\": 0}]}", 1,
         "width must be 1 to 4096, got 0"},
        {"no stripes", "{\"components\": [{\"type\": \"Texture\", \"count\": 0}]}", 1, "count must be at least 1, got 0"},
        {"unknown shape", "{\"components\": [{\"type\": \"MeshShape\", \"shape\": \"torus\"}]}", 1, "got \"torus\""},
        {"a float that is not a number",
         "{\"components\": [{\"type\": \"Material\", \"floats\": {\n\"_Metallic\": \"alto\"}}]}", 2,
         "expected a number, got \"alto\""},
        {"a material reference to another kind",
         "{\"id\": \"t\", \"components\": [{\"type\": \"Texture\"}]},\n{\"components\": [{\"type\": \"Renderer\", \"sharedMaterial\": \"@t#Texture\"}]}",
         2, "'@t#Texture' is a Texture, not a Material"},
        {"an object without a material", "{\"id\": \"t\"}, {\"components\": [{\"type\": \"Renderer\", \"sharedMaterial\": \"@t\"}]}",
         1, "object 't' has no Material component"},
        {"a texture file outside assets", "{\"components\": [{\"type\": \"Texture\", \"file\": \"../segredo.png\"}]}", 1,
         "a texture file is a path inside assets/, got '../segredo.png'"},
        {"a missing texture file", "{\"components\": [{\"type\": \"Texture\", \"file\": \"nada.png\"}]}", 1,
         "cannot read texture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Taken anew for each case because all of them load into the same world.
        const size_t before = engine->world().objectCount();
        std::string error;
        EXPECT_FALSE(load(c.objects, error));
        EXPECT_EQ(error.rfind("test.json:" + std::to_string(c.line) + ":", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A failed load must also take back the good objects before the bad one. In the case with
        // a reference to another kind, object t is valid and comes first, yet the count may not
        // grow.
        EXPECT_EQ(engine->world().objectCount(), before) << "nothing is half-loaded";
    }
}

TEST_F(SceneFieldsTest, TheCheckerReportsARendererWithoutMaterial) {
    // Written as a file because the checker goes through the scenes folder, not the engine's
    // world. ComMaterial is the counterexample: its reference resolves, so it must add no problem.
    std::ofstream(folder.scenes() / "Oficina.json") << R"({"objects": [
        {"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},
        {"id": "m", "components": [{"type": "Material"}]},
        {"name": "ComMaterial", "components": [{"type": "Renderer", "sharedMaterial": "@m#Material"}]},
        {"name": "SemMaterial", "components": [{"type": "Renderer"}]}]})";
    const auto problems = checkScenes(gameRegistry(), folder.scenes(), "");
    // Fatal on a different count, since the next line reads the first entry and an empty list has
    // none.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "scene 'Oficina', object 'SemMaterial', component Renderer, field sharedMaterial: missing reference");
}

}  // namespace
}  // namespace av::test
