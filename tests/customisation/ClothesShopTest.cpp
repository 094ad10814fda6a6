// The clothes shop: textures by index, the mannequin's pieces mirrored onto the character,
// the six choices stored on leaving and read back at the next visit.
#include "CustomisationFixture.hpp"
#include "customisation/lojaroupa.hpp"

namespace av::test {
namespace {

// Builds a shop with a mannequin and a character in code, then drives it as a visit would go:
// store, build, frames, choices, leaving. Stored choices have to be in place before the first
// frames run, since that is where the shop takes them up. From then on the refresh in each frame
// puts the chosen textures on the two materials and copies what the mannequin shows to the
// character and to the flags. The store gets the six values when sair is called.
class ClothesShopTest : public CustomisationTest {
protected:
    // The scene's look: hair and glasses on the mannequin, no beard, no moustache.
    void build() {
        loja = &make("Loja").addComponent<lojaroupa>();
        GameObject& manequim = make("Manequim");
        GameObject& personagem = make("Personagem");
        // Makes one piece twice, for the mannequin and for the character. The character's copy
        // starts hidden whatever the mannequin shows, so a piece seen on the character can only
        // have been switched on by the shop.
        const auto peca = [&](const std::string& name, bool onMannequin) {
            GameObject& m = make(name + "Manequim", &manequim, onMannequin);
            GameObject& p = make(name, &personagem, false);
            return std::pair<Ref<GameObject>, Ref<GameObject>>(m.ref(), p.ref());
        };
        auto [penteadoM, penteadoP] = peca("Penteado", true);
        auto [barbaM, barbaP] = peca("Barba", false);
        auto [bigodeM, bigodeP] = peca("Bigode", false);
        auto [oculosM, oculosP] = peca("Oculos", true);
        loja->penteadomanequim = penteadoM;
        loja->barbamanequim = barbaM;
        loja->bigodemanequim = bigodeM;
        loja->oculosmanequim = oculosM;
        loja->penteado = {penteadoP};
        loja->Barbas = {barbaP};
        loja->bigodes = {bigodeP};
        loja->oculos = {oculosP};
        camisa = &material("MaterialCamisa", 0.0f);
        bermuda = &material("MaterialShort", 0.0f);
        loja->materialcamisa = Ref<Material>(camisa);
        loja->materialshort = Ref<Material>(bermuda);
        loja->texturascamisa = textures("camisa", 3);
        // The count is a field of its own beside the list and has to match its length: with 3
        // textures the highest index that next reaches is 2.
        loja->quantidadedetexturacamisa = 3;
        loja->texturasshort = textures("short", 2);
        loja->quantidadetexturashort = 2;
        // Both renderers share the one shirt material, so a single texture change has to show on
        // the mannequin and the character alike.
        roupaManequim = &renderer("CamisaManequim", *camisa);
        roupaPersonagem = &renderer("CamisaPersonagem", *camisa);
    }
    bool on(const Ref<GameObject>& o) const { return o->activeSelf(); }
    // What the mannequin and the character show: hair, beard, moustache, glasses.
    std::vector<bool> mannequin() const {
        // Same order as character() below, so the two lists can be compared directly.
        return {on(loja->penteadomanequim), on(loja->barbamanequim), on(loja->bigodemanequim), on(loja->oculosmanequim)};
    }
    std::vector<bool> character() const {
        return {on(loja->penteado[0]), on(loja->Barbas[0]), on(loja->bigodes[0]), on(loja->oculos[0])};
    }

    lojaroupa* loja = nullptr;
    Material *camisa = nullptr, *bermuda = nullptr;
    Renderer *roupaManequim = nullptr, *roupaPersonagem = nullptr;
};

TEST_F(ClothesShopTest, AbsentKeysGiveTheScenesLook) {
    build();
    frames();
    EXPECT_EQ(loja->indexcamisa, 0);
    EXPECT_EQ(loja->indexshort, 0);
    EXPECT_EQ(mannequin(), (std::vector<bool>{true, false, false, true}));
    EXPECT_EQ(character(), mannequin()) << "the character wears what the mannequin shows";
    EXPECT_EQ(camisa->mainTexture(), loja->texturascamisa[0].tryGet());
    EXPECT_EQ(bermuda->mainTexture(), loja->texturasshort[0].tryGet());
    EXPECT_EQ(loja->penteado1, 1);
    EXPECT_EQ(loja->barba1, 0);
}

TEST_F(ClothesShopTest, TextureIndicesStopAtTheirOwnCounts) {
    build();
    frames();
    std::vector<int> camisas, shorts;
    // Four steps are more than either list holds. The shirt, with 3 textures, goes 1, 2 and stays
    // at 2; the shorts, with 2, go to 1 and stay there.
    for (int i = 0; i < 4; ++i) {
        loja->proximocamisa();
        loja->proximoshort();
        camisas.push_back(loja->indexcamisa);
        shorts.push_back(loja->indexshort);
    }
    EXPECT_EQ(camisas, (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(shorts, (std::vector<int>{1, 1, 1, 1}));
    // The steps above only move the index; the frames let the refresh put that texture on the
    // material before it is looked at.
    frames();
    EXPECT_EQ(roupaManequim->drawnMaterial()->mainTexture(), loja->texturascamisa[2].tryGet());
    EXPECT_EQ(roupaPersonagem->drawnMaterial()->mainTexture(), loja->texturascamisa[2].tryGet());
    // Four steps back from 2 and from 1 run past the start, and both indices must stop at 0 and
    // not go negative.
    for (int i = 0; i < 4; ++i) {
        loja->anteriorcamisa();
        loja->anteriorshort();
    }
    EXPECT_EQ(loja->indexcamisa, 0);
    EXPECT_EQ(loja->indexshort, 0);
}

TEST_F(ClothesShopTest, TakingThePieceOffTheMannequinTakesItOffTheCharacterAndIsStored) {
    build();
    frames();
    loja->oculosmanequim->setActive(false);  // the shop's own button
    frames();
    EXPECT_EQ(loja->oculos1, 0);
    EXPECT_FALSE(on(loja->oculos[0]));
    // No frame runs between this step and leaving, so the 1 stored for the shirt is the index
    // itself and does not depend on a refresh.
    loja->proximocamisa();
    loja->sair();
    EXPECT_EQ(store().getInt("oculosperson"), 0);
    // The 0 has to be a real entry: with the key absent the next visit would take the scene's
    // look, which has the glasses on.
    EXPECT_TRUE(store().hasKey("oculosperson"));
    EXPECT_EQ(store().getInt("penteadoperson"), 1);
    EXPECT_EQ(store().getInt("barbaperson"), 0);
    EXPECT_EQ(store().getInt("bigodeperson"), 0);
    EXPECT_EQ(store().getInt("camisaperson"), 1);
    EXPECT_EQ(store().getInt("shortperson"), 0);
    EXPECT_EQ(mannequin(), (std::vector<bool>{true, false, false, false})) << "leaving changes nothing on screen";
}

TEST_F(ClothesShopTest, StoredChoicesComeBackAtTheNextVisit) {
    // Each piece is stored against or in line with the scene: the moustache is hidden there and
    // stored as 1, the glasses are shown there and stored as 0, while hair and beard agree with
    // it.
    store().setInt("camisaperson", 2);
    store().setInt("shortperson", 1);
    store().setInt("penteadoperson", 1);
    store().setInt("bigodeperson", 1);
    store().setInt("barbaperson", 0);
    store().setInt("oculosperson", 0);
    build();
    frames();
    EXPECT_EQ(loja->indexcamisa, 2);
    EXPECT_EQ(loja->indexshort, 1);
    EXPECT_EQ(camisa->mainTexture(), loja->texturascamisa[2].tryGet());
    EXPECT_EQ(bermuda->mainTexture(), loja->texturasshort[1].tryGet());
    // A stored 0 takes off even a piece the scene shows, or a piece taken off and saved
    // would be back at every visit.
    EXPECT_EQ(mannequin(), (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(character(), mannequin());
}

TEST_F(ClothesShopTest, AStoredFlagOtherThanOneDoesNotSwitchAPieceOn) {
    // Only 1 counts as worn. The beard starts hidden in the scene, so a stored 2 leaves it hidden
    // and the flag then reads 0.
    store().setInt("barbaperson", 2);
    build();
    frames();
    EXPECT_FALSE(on(loja->barbamanequim));
    EXPECT_EQ(loja->barba1, 0) << "from the first frame on, the flag follows the mannequin";
}

TEST_F(ClothesShopTest, AStoredIndexAboveTheListStopsTheRefreshUntilStepsBringItBack) {
    // The list holds 3 shirts, so 5 is past its end. Two steps back give 3, still one too high,
    // and only the third reaches 2, where the refresh works again.
    store().setInt("camisaperson", 5);
    build();
    frames();
    EXPECT_EQ(camisa->mainTexture(), nullptr);
    EXPECT_FALSE(on(loja->penteado[0])) << "the pieces are not mirrored while the texture step fails";
    loja->proximocamisa();
    EXPECT_EQ(loja->indexcamisa, 5) << "next does nothing above the top";
    loja->anteriorcamisa();
    loja->anteriorcamisa();
    EXPECT_EQ(loja->indexcamisa, 3);
    loja->anteriorcamisa();
    frames();
    EXPECT_EQ(camisa->mainTexture(), loja->texturascamisa[2].tryGet());
    EXPECT_TRUE(on(loja->penteado[0]));
    // The failing refresh is counted once, and the frames after the index is back in range add
    // nothing to it.
    EXPECT_EQ(failures(), 1u);
}

}  // namespace
}  // namespace av::test
