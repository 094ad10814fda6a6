// The walker follows the object tagged "Siga" across the navigation mesh, around what stands
// in the way.
#include "TownPhysics.hpp"
#include "jobs/PERSONAGEMFEMININA.hpp"
#include "platform/navmesh/NavMeshAgent.hpp"
#include "platform/navmesh/NavMeshSurface.hpp"

namespace av::test {
namespace {

// A wall across x = 0 from z = -6 to z = 6, 1 m thick.
constexpr float kMeiaParede = 6.0f;

// A walled ground with a navigation surface. Tests create the object to follow and the walker,
// then run frames. The order matters: the walker looks for its target once, at the start, so the
// target must exist before the first frame.
class WalkerTest : public TownTest {
protected:
    WalkerTest() {
        ground().addComponent<NavMeshSurface>();
        GameObject& parede = at("Parede", Vec3(0.0f, 1.0f, 0.0f));
        box(parede, Vec3(1.0f, 2.0f, 2.0f * kMeiaParede));
    }
    GameObject& siga(Vec3 p) {
        GameObject& s = at("Siga", p);
        s.setTag("Siga");
        return s;
    }
    // Hides the walker helper of TownTest. The agent is added before the component, which is
    // expected to find it on its own object.
    PERSONAGEMFEMININA& walker(Vec3 p) {
        GameObject& w = at("Personagem", p);
        agent = &w.addComponent<NavMeshAgent>();
        agent->speed = 3.0f;
        return w.addComponent<PERSONAGEMFEMININA>();
    }
    Vec3 where() const { return agent->gameObject().transform().position(); }
    // Height is left out, so a difference in y between the two origins does not count as distance.
    static float flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

    NavMeshAgent* agent = nullptr;
};

TEST_F(WalkerTest, SheWalksAroundTheWallToTheFollowedObject) {
    GameObject& alvo = siga(Vec3(5.0f, 0.0f, 0.0f));
    PERSONAGEMFEMININA& p = walker(Vec3(-5.0f, 0.0f, 0.0f));
    frames();
    EXPECT_EQ(p.player.tryGet(), &alvo);
    EXPECT_EQ(p.navMesh.tryGet(), agent);
    bool contornou = false;
    // The way round is about 16 m, between five and six seconds at speed 3; the limit of 1200
    // frames ends the loop if she gets stuck.
    for (int i = 0; i < 60 * 20 && flat(where(), alvo.transform().position()) > 0.5f; ++i) {
        frames();
        const Vec3 w = where();
        ASSERT_FALSE(std::abs(w.x) < 0.5f && std::abs(w.z) < kMeiaParede) << "through the wall at frame " << i;
        // Remembered along the way, because on arrival z is back near 0.
        contornou = contornou || std::abs(w.z) > kMeiaParede;
    }
    EXPECT_LT(flat(where(), alvo.transform().position()), 0.5f);
    EXPECT_TRUE(contornou) << "went round the end of the wall";
    EXPECT_EQ(failures(), 0u);
}

TEST_F(WalkerTest, TheObjectFoundAtTheStartIsTheOneFollowedWhereverItGoes) {
    GameObject& alvo = siga(Vec3(-5.0f, 0.0f, 3.0f));
    walker(Vec3(-5.0f, 0.0f, -3.0f));
    frames();
    // A decoy with the same tag, about 6 m from her start, while the real target moves to about 13
    // m away. Searching again for the tag or for the nearest object could lead her to it.
    GameObject& outro = siga(Vec3(-8.0f, 0.0f, -8.0f));
    alvo.transform().setPosition(Vec3(-3.0f, 0.0f, 10.0f));
    for (int i = 0; i < 60 * 10; ++i) frames();
    EXPECT_LT(flat(where(), alvo.transform().position()), 0.5f);
    EXPECT_GT(flat(where(), outro.transform().position()), 5.0f);
}

TEST_F(WalkerTest, WithNothingToFollowSheStandsStill) {
    walker(Vec3(-5.0f, 0.0f, 0.0f));
    frames();
    const Vec3 inicio = where();
    siga(Vec3(5.0f, 0.0f, 0.0f));  // too late: looked for at the start only
    for (int i = 0; i < 120; ++i) frames();
    EXPECT_LT(flat(where(), inicio), 1e-4f);
    EXPECT_FALSE(agent->hasDestination());
}

}  // namespace
}  // namespace av::test
