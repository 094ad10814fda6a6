// Place-bound panels and spots on the real physics world: chamarcanvas opens its panel for
// one tag, scriptpersonagemfora sends the walker and the car to their spots.
#include "TownPhysics.hpp"
#include "jobs/chamarcanvas.hpp"
#include "jobs/scriptpersonagemfora.hpp"

namespace av::test {
namespace {

// A trigger volume at the origin carries the component under test. Tests put tagged bodies inside
// or outside it, run a few steps so that physics reports the change, and then read whether the
// panel is active.
class PanelTest : public TownTest {
protected:
    PanelTest() {
        ground();
        GameObject& v = volume("Marcador", Vec3(0.0f));
        panel = &v.addComponent<chamarcanvas>();
        panel->Canvas1 = make("Painel").ref();
        panel->nometag = "Player";
        fechar = &button("Fechar");
        panel->desativaracanvas = fechar;
        steps(2);
    }
    bool aberto() const { return panel->Canvas1->activeSelf(); }
    // Placing the Transform is enough because the walkers are kinematic. The trigger notices only
    // in a later step, so a call of steps must follow before the panel is checked.
    static void ir(GameObject& o, Vec3 p) { o.transform().setPosition(p); }

    chamarcanvas* panel;
    Button* fechar;
};

// The volume spans -2 to 2 in x and z and 0 to 4 in height, so a 1 m body centred here is wholly
// inside and rests on the ground.
const Vec3 kDentro{0.0f, 0.5f, 0.0f};
const Vec3 kFora{30.0f, 0.5f, 0.0f};

TEST_F(PanelTest, ThePanelIsShownWhileTheTaggedColliderIsInsideUntilClosed) {
    EXPECT_FALSE(aberto()) << "hidden every frame while nobody is in";
    GameObject& carro = walker("Carro", "Player", kFora);
    steps(2);
    ir(carro, kDentro);
    steps(2);
    EXPECT_TRUE(aberto());
    press(*fechar);
    EXPECT_FALSE(aberto());
    steps(10);
    EXPECT_FALSE(aberto()) << "staying inside does not reopen it";
    ir(carro, kFora);
    steps(2);
    ir(carro, kDentro);
    steps(2);
    EXPECT_TRUE(aberto()) << "a new entry does";
    ir(carro, kFora);
    steps(2);
    EXPECT_FALSE(aberto());
    call(*panel, "todentrofal");
    EXPECT_FALSE(panel->ToDentro);
}

TEST_F(PanelTest, AnotherTagOrLetterCaseNeitherOpensNorCloses) {
    // The tag differs from the panel's "Player" only in its first letter, so a comparison that
    // ignores case would open the panel.
    GameObject& pedestre = walker("Pedestre", "player", kFora);
    steps(2);
    ir(pedestre, kDentro);
    steps(3);
    EXPECT_FALSE(aberto());
    // This body is created inside the volume: appearing there counts as an entry, without crossing
    // the edge.
    walker("Carro", "Player", kDentro);
    steps(2);
    EXPECT_TRUE(aberto());
    ir(pedestre, kFora);
    steps(2);
    EXPECT_TRUE(aberto()) << "the other tag leaving closes nothing";
}

TEST_F(PanelTest, TheFirstTaggedColliderToLeaveHidesThePanel) {
    GameObject& a = walker("CarroA", "Player", kDentro);
    // B spans x from 0.7 to 1.7: inside the volume's edge at 2 and clear of A, which ends at 0.5.
    walker("CarroB", "Player", kDentro + Vec3(1.2f, 0.0f, 0.0f));
    steps(2);
    ASSERT_TRUE(aberto());
    ir(a, kFora);
    steps(2);
    EXPECT_FALSE(aberto()) << "although the other is still inside";
}

// The person and the car wait 20 m to either side of the gate, and their target spots lie 40 m
// out, so a figure that was moved cannot be mistaken for one that was not.
class SpotTest : public TownTest {
protected:
    SpotTest() {
        ground();
        GameObject& v = volume("Portao", Vec3(0.0f));
        spots_ = &v.addComponent<scriptpersonagemfora>();
        pessoa = &walker("Pessoa", "Person", Vec3(-20.0f, 0.5f, 0.0f));
        carro = &walker("Carro", "Player", Vec3(20.0f, 0.5f, 0.0f));
        spots_->person = pessoa->transformRef();
        spots_->carro = carro->transformRef();
        spots_->localirperson = spot("LugarPessoa", Vec3(-40.0f, 0.5f, 10.0f), Vec3(0.0f, 90.0f, 0.0f));
        spots_->localircarro = spot("LugarCarro", Vec3(40.0f, 0.5f, -10.0f), Vec3(0.0f, -45.0f, 0.0f));
        steps(2);
    }
    scriptpersonagemfora* spots_;
    GameObject *pessoa, *carro;
};

TEST_F(SpotTest, EachTagMovesOnlyItsOwnFigure) {
    struct Case {
        const char* tag;
        bool pessoaVai, carroVai;
    };
    const Case cases[] = {{"Person", true, false}, {"Player", false, true}, {"Untagged", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Both figures go back to their starts, since an earlier case may have left one on its
        // spot and a case expecting no move would then fail.
        pessoa->transform().setPosition(Vec3(-20.0f, 0.5f, 0.0f));
        carro->transform().setPosition(Vec3(20.0f, 0.5f, 0.0f));
        // The visitor starts high up and far off, and being kinematic it does not fall. Its entry
        // is thus the move two lines below, not its creation.
        GameObject& visitante = walker(std::string("Visitante") + c.tag, c.tag, Vec3(0.0f, 20.0f, 30.0f));
        steps(2);
        visitante.transform().setPosition(Vec3(0.0f, 0.5f, 0.0f));
        steps(2);
        // The result is turned into a bool so that one line can also expect a figure not to be at
        // its spot.
        EXPECT_EQ(static_cast<bool>(near(pessoa->transform().position(), spots_->localirperson->position())), c.pessoaVai);
        EXPECT_EQ(static_cast<bool>(near(carro->transform().position(), spots_->localircarro->position())), c.carroVai);
        if (c.carroVai) EXPECT_TRUE(sameRotation(carro->transform().rotation(), spots_->localircarro->rotation()));
        // The visitor is still in the gate; it is removed so that the next case starts with an
        // empty volume.
        world().destroy(visitante);
        steps(1);
    }
}

TEST_F(SpotTest, TheWalkerReachingTheGateIsSentToItsSpot) {
    // Here the body that sets off the trigger is also the one to be moved, so it must end at its
    // spot and not in the gate.
    pessoa->transform().setPosition(Vec3(0.0f, 0.5f, 0.0f));
    steps(3);
    EXPECT_TRUE(near(pessoa->transform().position(), spots_->localirperson->position()));
    EXPECT_TRUE(sameRotation(pessoa->transform().rotation(), spots_->localirperson->rotation()));
    EXPECT_TRUE(near(carro->transform().position(), Vec3(20.0f, 0.5f, 0.0f)));
}

}  // namespace
}  // namespace av::test
