// A world shift moves whole branches of the scene at once: bodies, triggers and what the
// components keep jump with their objects, and nothing counts it as motion.
#include "PhysicsSceneFixture.hpp"

#include "platform/app/WorldShift.hpp"

namespace av::test {
namespace {

// Writes down every shift its object hears.
class ShiftProbe : public Component {
public:
    std::vector<Vec3> heard;
    void onShifted(const Vec3& delta) override { heard.push_back(delta); }
};

const Vec3 kJump{-150.0f, 0.0f, 40.0f};

TEST_F(PhysicsScene, AShiftMovesBodiesAndTriggersWithTheirObjectsAsIfNothingHappened) {
    GameObject& town = object("Cidade", Vec3(0.0f));
    GameObject& platform = object("Plataforma", {0.0f, -0.5f, 0.0f}, &town);
    box(platform, {20.0f, 1.0f, 20.0f});
    platform.addComponent<Rigidbody>().isKinematic = true;
    GameObject& wall = object("Parede", {-2.0f, 1.0f, 0.0f}, &town);
    box(wall, {1.0f, 2.0f, 6.0f});
    wall.addComponent<Rigidbody>().isKinematic = true;
    GameObject& rider = crate("Passageiro", {-3.0f, 0.5f, 0.0f});  // against the wall's far side
    rider.setParent(&town, true);
    GameObject& runner = crate("Corredor", {5.0f, 0.5f, 0.0f});
    runner.setParent(&town, true);
    GameObject& zone = object("Zona", {0.0f, 1.0f, 0.0f}, &town);
    box(zone, {4.0f, 2.0f, 4.0f}, true);
    probe(zone, "zona");
    GameObject& hidden = object("Escondido", {3.0f, 0.0f, 0.0f}, &town);
    hidden.setActive(false);
    ShiftProbe& hiddenProbe = hidden.addComponent<ShiftProbe>();
    ShiftProbe& townProbe = town.addComponent<ShiftProbe>();
    GameObject& elsewhere = object("Longe", {0.0f, 0.0f, 60.0f});
    box(elsewhere, {2.0f, 2.0f, 2.0f});

    steps(60);  // everything at rest on the platform
    runner.getComponent<Rigidbody>()->setVelocity({2.0f, 0.0f, 0.0f});
    steps(1);
    const Vec3 riderAt = rider.transform().position();
    const Vec3 runnerAt = runner.transform().position();
    const Vec3 runnerSpeed = runner.getComponent<Rigidbody>()->velocity();
    calls.clear();

    shiftObjects(*engine, {town.transformRef()}, kJump);
    EXPECT_EQ(rider.transform().position(), riderAt + kJump);
    steps(1);

    // The kinematic platform and wall got no push from their jump: the crate on the platform
    // and against the wall stays put.
    EXPECT_NEAR(glm::distance(rider.transform().position(), riderAt + kJump), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(rider.getComponent<Rigidbody>()->velocity()), 0.0f, 0.05f);
    // A moving body keeps its speed (less a step of friction).
    EXPECT_NEAR(glm::distance(runner.getComponent<Rigidbody>()->velocity(), runnerSpeed), 0.0f, 0.25f);
    EXPECT_NEAR(glm::distance(runner.transform().position(), runnerAt + kJump + runnerSpeed * 0.02f), 0.0f, 0.01f);
    // The trigger moved with the crate inside it: it stays inside, nothing leaves or enters.
    for (const std::string& kind : kinds("zona")) EXPECT_EQ(kind, "stay");
    EXPECT_FALSE(kinds("zona").empty());
    // The bodies are where their objects are; the unlisted one stayed.
    auto onPlatform = physics().raycast(Vec3(0.0f, 5.0f, 8.0f) + kJump, {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(onPlatform.has_value());
    EXPECT_EQ(&onPlatform->collider->gameObject(), &platform);
    EXPECT_FALSE(physics().raycast({0.0f, 5.0f, 8.0f}, {0.0f, -1.0f, 0.0f}, 10.0f).has_value());
    auto away = physics().raycast({0.0f, 5.0f, 60.0f}, {0.0f, -1.0f, 0.0f}, 10.0f);
    ASSERT_TRUE(away.has_value());
    EXPECT_EQ(&away->collider->gameObject(), &elsewhere);
    // Every component under the branch heard it, hidden ones too.
    EXPECT_EQ(townProbe.heard, std::vector<Vec3>{kJump});
    EXPECT_EQ(hiddenProbe.heard, std::vector<Vec3>{kJump});
}

TEST_F(PhysicsScene, AShiftListingADeadObjectMovesNothing) {
    GameObject& kept = object("Fica", {1.0f, 0.0f, 1.0f});
    GameObject& gone = object("Vai", Vec3(0.0f));
    ShiftProbe& heard = kept.addComponent<ShiftProbe>();
    const Ref<Transform> goneRef = gone.transformRef();
    world().destroy(gone);
    world().removeDestroyed();
    EXPECT_THROW(shiftObjects(*engine, {kept.transformRef(), goneRef}, kJump), MissingReference);
    EXPECT_EQ(kept.transform().position(), Vec3(1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(heard.heard.empty());
}

}  // namespace
}  // namespace av::test
