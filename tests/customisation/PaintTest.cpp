// Metallic paint from a slider, shine of an object's own material, the sound-system finish.
#include "CustomisationFixture.hpp"
#include "customisation/BrilhoMaterial.hpp"
#include "customisation/Metalicomaterial.hpp"
#include "customisation/mudartexturas.hpp"

namespace av::test {
namespace {

using PaintTest = CustomisationTest;

// The value goes in without notification, so no onValueChanged listener runs while a test is still
// building its scene. The slider belongs to the object; the caller just gets a reference to it.
Slider& slider(GameObject& o, float value) {
    auto& s = o.addComponent<Slider>();
    s.setValueWithoutNotify(value);
    return s;
}

// Both renderers draw with the one shared material, so a single write by the component must reach
// the two of them without a copy being made.
TEST_F(PaintTest, TheSliderDrivesTheSharedMaterial) {
    Material& pintura = material("Pintura", 0.1f);
    // The starting shader differs from the expected one, so the "Standard" below can come from
    // nowhere but the component.
    pintura.setShader("Unlit");
    Renderer& carroceria = renderer("Carroceria", pintura);
    Renderer& porta = renderer("Porta", pintura);
    auto& metalico = make("PinturaMetalica").addComponent<Metalicomaterial>();
    metalico.Materialdometalico = Ref<Material>(&pintura);
    metalico.slidermetalico = &slider(make("Slider"), 0.8f);
    frames();
    EXPECT_EQ(pintura.shader().name(), "Standard");
    EXPECT_FLOAT_EQ(pintura.getFloat("_Metallic"), 0.8f);
    EXPECT_FLOAT_EQ(carroceria.drawnMaterial()->getFloat("_Metallic"), 0.8f);
    EXPECT_FLOAT_EQ(porta.drawnMaterial()->getFloat("_Metallic"), 0.8f);
    // Whatever else writes the material, the slider wins at the next frame.
    pintura.setFloat("_Metallic", 0.0f);
    // 0.25 is neither the 0 just written nor the earlier 0.8, so a value left over from before
    // cannot satisfy the check.
    metalico.slidermetalico->setValue(0.25f);
    frames();
    EXPECT_FLOAT_EQ(pintura.getFloat("_Metallic"), 0.25f);
}

// Two renderers start on one material and just the first carries a BrilhoMaterial; the second is
// the control that shows whether a write leaks into the shared material. The pointers refer to
// objects made through the fixture's helpers, and this class deletes none of them.
class ShineTest : public CustomisationTest {
protected:
    ShineTest() {
        cromado = &material("Cromado", 0.3f);
        grade = &renderer("Grade", *cromado);
        parachoque = &renderer("Parachoque", *cromado);
        brilho = &grade->gameObject().addComponent<BrilhoMaterial>();
        auto& s = make("SliderBrilho").addComponent<Slider>();
        // The binding is the slider-to-component direction: it names the method as text, and
        // setValue() runs it at once, which is why a test can read the drawn material right after
        // a drag with no frame between.
        Binding b;
        b.target = Ref<Component>(brilho);
        b.targetType = "BrilhoMaterial";
        b.call = "SetValuemetalico";
        s.onValueChanged.push_back(b);
        // The opposite direction: through this pointer the component sets the slider from the
        // material, as the first frame of the next test shows.
        brilho->slidermetalico = &s;
        barra = &s;
    }
    Material* cromado;
    Renderer *grade, *parachoque;
    BrilhoMaterial* brilho;
    Slider* barra;
};

TEST_F(ShineTest, TheSliderShowsTheMaterialAndWritesItsOwnCopy) {
    frames();
    // Nothing has set the slider, so 0.3 is the authored value read from the material and carried
    // to both the slider and valuemetalico.
    EXPECT_FLOAT_EQ(barra->value(), 0.3f);
    EXPECT_FLOAT_EQ(brilho->valuemetalico, 0.3f);
    barra->setValue(0.6f);  // the player drags it
    EXPECT_FLOAT_EQ(grade->drawnMaterial()->getFloat("_Metallic"), 0.6f);
    // Extra frames give the per-frame code a chance to undo the drag. If it read the authored
    // material instead of the copy, the slider would fall back to 0.3.
    frames(2);
    EXPECT_FLOAT_EQ(barra->value(), 0.6f) << "the slider stays where it was put";
    EXPECT_FLOAT_EQ(grade->drawnMaterial()->getFloat("_Metallic"), 0.6f);
    // The authored material and the other object drawn with it keep their value.
    EXPECT_FLOAT_EQ(cromado->getFloat("_Metallic"), 0.3f);
    // Pointers are compared, not values: the second renderer must still draw with the very same
    // material object, while the first draws with another.
    EXPECT_EQ(parachoque->drawnMaterial(), cromado);
    EXPECT_NE(grade->drawnMaterial(), cromado);
    EXPECT_EQ(brilho->material.tryGet(), grade->drawnMaterial());
}

TEST_F(ShineTest, TheCopyIsMadeOnceAndKeptAcrossFrames) {
    frames();
    // The address is taken after the first frame, when the copy already exists. A copy made anew
    // on a later frame would change the pointer and could lose the 0.9.
    Material* copia = grade->drawnMaterial();
    barra->setValue(0.9f);
    frames(5);
    EXPECT_EQ(grade->drawnMaterial(), copia);
    EXPECT_FLOAT_EQ(copia->getFloat("_Metallic"), 0.9f);
    EXPECT_EQ(copia->shader().name(), "Standard");
}

// The new component sits on an object with no Renderer, while the fixture's own one keeps working
// in the same frames, so the single failure counted comes from the new one.
TEST_F(ShineTest, WithoutARendererNothingHappens) {
    auto& solto = make("Solto").addComponent<BrilhoMaterial>();
    solto.slidermetalico = barra;
    barra->setValueWithoutNotify(0.5f);
    frames(3);
    EXPECT_FALSE(solto.material.valid());
    EXPECT_FLOAT_EQ(solto.valuemetalico, 0.0f);
    // Three frames fail in the same way but count as one, so a lasting fault does not grow the
    // number with each frame.
    EXPECT_EQ(failures(), 1u);
}

TEST_F(ShineTest, ARendererAddedLaterIsTakenUpAtTheNextFrame) {
    auto& solto = make("Solto").addComponent<BrilhoMaterial>();
    solto.slidermetalico = barra;
    // These frames run with no Renderer on purpose: the component must try again later instead of
    // giving up after its first failed look-up.
    frames(2);
    ASSERT_FALSE(solto.material.valid());
    Material& vidro = material("Vidro", 0.7f);
    auto& r = solto.gameObject().addComponent<Renderer>();
    // The field can be written directly because this new renderer has no copy yet. The later swap
    // goes through setSharedMaterial(), which also drops the copy in use.
    r.sharedMaterial = Ref<Material>(&vidro);
    frames();
    EXPECT_EQ(solto.material.tryGet(), r.drawnMaterial());
    EXPECT_NE(r.drawnMaterial(), &vidro);
    EXPECT_FLOAT_EQ(solto.valuemetalico, 0.7f);
    // A new shared material drops the own copy: the next frame works on the new one's copy.
    Material& fosco = material("Fosco", 0.05f);
    r.setSharedMaterial(Ref<Material>(&fosco));
    frames();
    EXPECT_EQ(solto.material.tryGet(), r.drawnMaterial());
    // 0.05 instead of 0.7 shows that the value is read again from the new material and not carried
    // over from the dropped copy.
    EXPECT_FLOAT_EQ(solto.valuemetalico, 0.05f);
}

// The chosen finish is not kept in the component but in the static DataGame::indexsomtextura,
// which the buttons move and the refresh reads. The tests count on it being 0 at the start.
class FinishTest : public CustomisationTest {
protected:
    FinishTest() {
        acabamento = &material("AcabamentoSom", 0.1f);
        texturas = textures("acabamento", 5);
        seletor = &make("Acabamento").addComponent<mudartexturas>();
        seletor->materialmudar = Ref<Material>(acabamento);
        seletor->texturas = texturas;
        proximo = &button("Proximo");
        anterior = &button("Anterior");
        seletor->proximo = proximo;
        seletor->anterior = anterior;
        painel = &make("PainelAcabamento");
        carro = &make("Carro");
        // The sound system is a child of the car so that a test can hide the parent and leave the
        // child's own flag alone.
        som = &make("SistemaSom", carro);
        seletor->paneltextura = painel->ref();
        seletor->somdatextura = som->ref();
        // This is the highest index, not a count: five textures have the indexes 0 to 4, so 4 lets
        // the buttons reach the last one. A 5 here would let them pass the end of the list.
        seletor->quantidadetexturas = 4;
        seletor->mostrartexturaatual = &label("AcabamentoAtual");
    }
    Material* acabamento;
    std::vector<Ref<Texture>> texturas;
    mudartexturas* seletor;
    Button *proximo, *anterior;
    GameObject *painel, *carro, *som;
};

TEST_F(FinishTest, ButtonsReachTheHighestIndexAndStop) {
    frames();
    std::vector<int> visto;
    for (int i = 0; i < 6; ++i) {
        press(*proximo);
        visto.push_back(DataGame::indexsomtextura);
    }
    EXPECT_EQ(visto, (std::vector<int>{1, 2, 3, 4, 4, 4}));
    EXPECT_EQ(acabamento->mainTexture(), texturas[4].tryGet());
    EXPECT_EQ(seletor->mostrartexturaatual->text, "4");
    // Four presses go from 4 to 0 and the other two must do nothing, so the lower bound is tested
    // along with the way back.
    for (int i = 0; i < 6; ++i) press(*anterior);
    EXPECT_EQ(DataGame::indexsomtextura, 0);
    EXPECT_EQ(acabamento->mainTexture(), texturas[0].tryGet());
}

TEST_F(FinishTest, ThePanelFollowsTheSoundSystemsOwnFlag) {
    frames();
    EXPECT_TRUE(painel->activeSelf());
    // The panel is not under the car or the sound system, so hiding either cannot hide it; a
    // change in its flag is the component's doing.
    som->setActive(false);
    frames();
    EXPECT_FALSE(painel->activeSelf()) << "hidden in the same frame's refresh";
    som->setActive(true);
    carro->setActive(false);  // its parent hidden: the flag of its own still counts
    frames();
    EXPECT_TRUE(painel->activeSelf());
}

TEST_F(FinishTest, AnIndexWithoutATextureKeepsTheLastTexture) {
    // A valid index comes first, so there is a known texture to be kept when the next one has
    // none.
    DataGame::indexsomtextura = 2;
    frames();
    ASSERT_EQ(acabamento->mainTexture(), texturas[2].tryGet());
    DataGame::indexsomtextura = 6;
    // The label and the panel still change although index 6 is past the last texture, 4. That
    // fixes the order of the refresh: both are done before the texture is looked up, where it
    // stops.
    som->setActive(false);
    frames();
    EXPECT_EQ(seletor->mostrartexturaatual->text, "6");
    EXPECT_FALSE(painel->activeSelf());
    EXPECT_EQ(acabamento->mainTexture(), texturas[2].tryGet());
    EXPECT_EQ(failures(), 1u);
}

// Browsing moves the static index and writes no key, so a finish that is tried and not bought
// leaves the store empty.
TEST_F(FinishTest, NothingIsStored) {
    frames();
    press(*proximo);
    press(*proximo);
    EXPECT_TRUE(store().keys().empty()) << "the finish is stored by the sound shop with a box";
}

}  // namespace
}  // namespace av::test
