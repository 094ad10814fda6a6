// Materials and renderers: shaders by name, float properties, own copies.
#include "RenderTestSupport.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/MaterialAsset.hpp"
#include "platform/render/Renderer.hpp"

namespace av::test {
namespace {

// Covers shader lookup, the values a Material holds, and the choice a Renderer makes between a
// shared material and its own copy. The first tests work on Materials built directly, with no
// engine. Those on RendererTest load a scene where two renderers name one authored material. From
// there, asking for material() gives a renderer a private copy, and drawnMaterial() reports that
// copy if there is one, else the shared material, else null.
TEST(ShaderTest, BuiltInShadersAreFoundByName) {
    const Shader* standard = Shader::find("Standard");
    ASSERT_NE(standard, nullptr);
    EXPECT_TRUE(standard->lit());
    ASSERT_NE(standard->property("_Metallic"), nullptr);
    EXPECT_FLOAT_EQ(standard->property("_Metallic")->defaultValue, 0.0f);
    ASSERT_NE(Shader::find("Unlit"), nullptr);
    EXPECT_FALSE(Shader::find("Unlit")->lit());
    EXPECT_EQ(Shader::find("standard"), nullptr) << "names are exact";
    EXPECT_EQ(Shader::find("Legacy/Diffuse"), nullptr);
}

// The lookup falls through three levels. _Glossiness is unset, so Standard's 0.5 comes back;
// _Brilho is neither set nor declared, so it reads 0 and hasFloat() is false until setFloat()
// stores it.
TEST(MaterialValuesTest, AFloatIsTheValueSetThenTheShadersDefaultThenZero) {
    Material m("Pintura");
    EXPECT_FLOAT_EQ(m.getFloat("_Glossiness"), 0.5f);
    EXPECT_TRUE(m.hasFloat("_Metallic"));
    EXPECT_FLOAT_EQ(m.getFloat("_Brilho"), 0.0f);
    EXPECT_FALSE(m.hasFloat("_Brilho"));
    m.setFloat("_Metallic", 0.7f);
    m.setFloat("_Brilho", 2.0f);
    EXPECT_FLOAT_EQ(m.getFloat("_Metallic"), 0.7f);
    EXPECT_TRUE(m.hasFloat("_Brilho"));
    // Changing shaders keeps what was set.
    m.setShader("Unlit");
    EXPECT_FALSE(m.shader().lit());
    m.setShader("Standard");
    // Standard's own default is 0.0, so reading 0.7 shows that the value stayed with the material
    // through both shader changes.
    EXPECT_FLOAT_EQ(m.getFloat("_Metallic"), 0.7f);
}

TEST(MaterialValuesTest, AnUnknownShaderIsAMissingReferenceAndChangesNothing) {
    // Starts on Unlit rather than the default Standard, so a failed change that fell back to the
    // default would be noticed.
    Material m("Pintura", *Shader::find("Unlit"));
    EXPECT_THROW(m.setShader("Custom/CarPaint"), MissingReference);
    EXPECT_EQ(m.shader().name(), "Unlit");
}

TEST(MaterialValuesTest, TheRevisionMovesOnlyWhenSomethingShowsDifferently) {
    Material m;
    Texture listras("Listras");
    uint64_t seen = m.revision();
    // Each call compares with the revision seen by the call before and then remembers the new one.
    // It must therefore follow every step, or the next answer would cover two steps at once.
    const auto changed = [&] {
        const bool moved = m.revision() != seen;
        seen = m.revision();
        return moved;
    };
    m.setShader("Standard");
    EXPECT_FALSE(changed()) << "the same shader again, as the paint components do every frame";
    m.setFloat("_Metallic", 0.4f);
    EXPECT_TRUE(changed());
    m.setFloat("_Metallic", 0.4f);
    EXPECT_FALSE(changed());
    m.setMainTexture(Ref<Texture>(&listras));
    EXPECT_TRUE(changed());
    m.setMainTexture(Ref<Texture>(&listras));
    EXPECT_FALSE(changed());
    m.setColor(Vec4(1, 0, 0, 1));
    EXPECT_TRUE(changed());
}

TEST(MaterialValuesTest, ACopyIsIndependentOfItsOriginal) {
    Material original("Cromado");
    original.setFloat("_Metallic", 0.9f);
    original.setColor(Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    auto copia = original.copy("Cromado (Instance)");
    EXPECT_FLOAT_EQ(copia->getFloat("_Metallic"), 0.9f);
    EXPECT_EQ(copia->color(), original.color());
    copia->setFloat("_Metallic", 0.1f);
    copia->setShader("Unlit");
    EXPECT_FLOAT_EQ(original.getFloat("_Metallic"), 0.9f);
    EXPECT_EQ(original.shader().name(), "Standard");
}

class RendererTest : public RenderTest {
protected:
    void SetUp() override {
        // The two renderers name the material in both accepted forms, with and without the
        // component after the object's id, and both must resolve to the same one.
        loadOrFail(R"({"id": "cromado", "name": "Cromado", "components": [{"type": "Material", "floats": {"_Metallic": 0.9}}]},
                      {"id": "grade", "name": "Grade", "components": [{"type": "Renderer", "sharedMaterial": "@cromado#Material"}]},
                      {"id": "para", "name": "Parachoque", "components": [{"type": "Renderer", "sharedMaterial": "@cromado"}]})");
        shared = &component<MaterialAsset>("Cromado").material();
    }
    // Borrowed from Cromado's MaterialAsset, so it must not be used once that object has been
    // removed, as in the last test.
    Material* shared = nullptr;
};

TEST_F(RendererTest, RenderersShareTheAuthoredMaterial) {
    EXPECT_EQ(component<Renderer>("Grade").drawnMaterial(), shared);
    EXPECT_EQ(component<Renderer>("Parachoque").drawnMaterial(), shared);
    // Asked after drawnMaterial(), which shows that looking at the drawn material does not make a
    // copy.
    EXPECT_FALSE(component<Renderer>("Grade").hasOwnMaterial());
}

TEST_F(RendererTest, TheOwnCopyIsMadeOnceAndOnlyItsRendererDrawsWithIt) {
    Renderer& grade = component<Renderer>("Grade");
    Material& copia = grade.material();
    EXPECT_EQ(&grade.material(), &copia) << "made once, on the first request";
    EXPECT_EQ(grade.drawnMaterial(), &copia);
    EXPECT_EQ(copia.name(), "Cromado (Instance)");
    EXPECT_EQ(copia.holder(), &grade.gameObject());
    copia.setFloat("_Metallic", 0.2f);
    EXPECT_FLOAT_EQ(shared->getFloat("_Metallic"), 0.9f);
    EXPECT_EQ(component<Renderer>("Parachoque").drawnMaterial(), shared);
    EXPECT_EQ(grade.sharedMaterial.tryGet(), shared) << "the shared material stays what the scene named";
}

TEST_F(RendererTest, ANewSharedMaterialDropsTheCopy) {
    Renderer& grade = component<Renderer>("Grade");
    // Held as a Ref because the copy goes away below: a Ref can be asked whether its target still
    // exists, a plain reference cannot.
    Ref<Material> copia = grade.materialRef();
    Material outro("Outro");
    grade.setSharedMaterial(Ref<Material>(&outro));
    EXPECT_FALSE(copia.valid()) << "a reference to the old copy reads as missing";
    EXPECT_EQ(grade.drawnMaterial(), &outro);
}

TEST_F(RendererTest, ACopyNeedsSomethingToCopy) {
    // This renderer is given no shared material, so material() has no source and throws, while
    // drawnMaterial() just returns null.
    Renderer& solto = engine->world().createObject("Solto").addComponent<Renderer>();
    EXPECT_THROW(solto.material(), MissingReference);
    EXPECT_EQ(solto.drawnMaterial(), nullptr);
}

TEST_F(RendererTest, TheAssetObjectGoingMakesReferencesToItsMaterialMissing) {
    Renderer& grade = component<Renderer>("Grade");
    // The copy has to be made while Cromado still exists, since material() needs a shared material
    // to copy from. Parachoque never asks for one and is left with nothing to draw.
    Material& copia = grade.material();
    engine->world().destroy(object("Cromado"));
    engine->world().removeDestroyed();
    EXPECT_FALSE(grade.sharedMaterial.valid());
    EXPECT_EQ(grade.drawnMaterial(), &copia) << "the own copy lives with its renderer";
    EXPECT_EQ(component<Renderer>("Parachoque").drawnMaterial(), nullptr);
}

}  // namespace
}  // namespace av::test
