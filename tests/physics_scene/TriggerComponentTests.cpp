#include "PhysicsSceneFixture.hpp"

namespace av::test {
namespace {

// A pump-like trigger volume 2 m high on the ground, two components listening on it, and a
// car-like body (Rigidbody on the root, collider on a tagged child) dropped into it.
class TriggerScene : public PhysicsScene {
protected:
    void SetUp() override {
        PhysicsScene::SetUp();
        ground();
        pump = &object("Bomba", {0.0f, 1.0f, 0.0f});
        pumpVolume = &box(*pump, {3.0f, 2.0f, 3.0f}, true);
        probe(*pump, "a");
        probe(*pump, "b");
        car = &object("Carro", {0.0f, 3.0f, 0.0f});
        car->addComponent<Rigidbody>().mass = 800.0f;
        marker = &car->addComponent<Marker>();
        body = &object("Lataria", {0.0f, 0.0f, 0.0f}, car);
        body->setTag("Player");
        bodyCollider = &box(*body, Vec3(1.0f));
    }

    // Steps until the body rests in the volume.
    void settle() { steps(100); }

    GameObject* pump = nullptr;
    BoxCollider* pumpVolume = nullptr;
    GameObject* car = nullptr;
    Marker* marker = nullptr;
    GameObject* body = nullptr;
    BoxCollider* bodyCollider = nullptr;
};

TEST_F(TriggerScene, EnterStayExitReachEveryComponentInOrderWithTheOtherCollider) {
    settle();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, "enter");
    EXPECT_EQ(calls[0].probe, "a");
    EXPECT_EQ(calls[1].kind, "enter");
    EXPECT_EQ(calls[1].probe, "b");
    EXPECT_EQ(calls[0].step, calls[1].step) << "both components hear it in the same step";
    for (const auto& c : calls) {
        EXPECT_EQ(c.other, bodyCollider);
        EXPECT_EQ(c.otherTag, "Player");
    }
    // The collider's object or a parent finds the car's components.
    EXPECT_EQ(calls[0].other->gameObject().getComponentInParent<Marker>(), marker);
    EXPECT_EQ(calls[0].other->attachedRigidbody(), car->getComponent<Rigidbody>());

    // A stay for each step after the enter, a then b.
    const uint64_t entered = calls[0].step;
    const uint64_t now = physics().world().stepCount();
    ASSERT_EQ(calls.size(), 2 * (now - entered + 1));
    for (size_t i = 2; i < calls.size(); i += 2) {
        EXPECT_EQ(calls[i].kind, "stay");
        EXPECT_EQ(calls[i].probe, "a");
        EXPECT_EQ(calls[i + 1].probe, "b");
        EXPECT_EQ(calls[i].step, entered + i / 2);
    }

    // Moving the car's Transform by hand takes the body out.
    calls.clear();
    car->transform().setPosition({10.0f, 0.5f, 0.0f});
    steps(1);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"exit", "exit"}));
    steps(5);
    EXPECT_EQ(calls.size(), 2u) << "nothing after the exit";
}

TEST_F(TriggerScene, DeactivatingTheBodyExitsAndShowingItEntersAgain) {
    settle();
    calls.clear();
    body->setActive(false);
    steps(1);
    EXPECT_EQ(kinds("a"), std::vector<std::string>{"exit"});
    EXPECT_EQ(calls[0].other, bodyCollider);
    steps(5);
    EXPECT_EQ(kinds("a").size(), 1u);

    calls.clear();
    car->setActive(false);
    steps(3);
    car->setActive(true);
    body->setActive(true);
    steps(2);
    ASSERT_FALSE(kinds("a").empty());
    EXPECT_EQ(kinds("a")[0], "enter");
}

TEST_F(TriggerScene, DestroyedBodyExitsWhileItStillExists) {
    settle();
    calls.clear();
    world().destroy(*car);
    // Marked objects leave the world at the next step; the exit names them while they exist.
    steps(1);
    ASSERT_EQ(kinds(), (std::vector<std::string>{"exit", "exit"}));
    EXPECT_EQ(calls[0].otherName, "Lataria");
    EXPECT_EQ(calls[0].otherTag, "Player");
    EXPECT_EQ(world().findIncludingInactive("Lataria"), nullptr);
    steps(3);
    EXPECT_EQ(calls.size(), 2u);
}

// A trigger that goes while something is inside tells its components the thing left, as a
// place's panel must close when its volume is switched off under the car.
TEST_F(TriggerScene, HiddenTriggerHearsTheExitOnceAndMeetsTheBodyAgainWhenShown) {
    settle();
    calls.clear();
    pump->setActive(false);
    steps(5);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"exit", "exit"}));
    EXPECT_EQ(calls[0].other, bodyCollider);
    calls.clear();
    pump->setActive(true);
    steps(1);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"enter", "enter"}));
}

TEST_F(TriggerScene, SwitchedOffOrDestroyedTriggerReportsTheExit) {
    settle();
    calls.clear();
    pumpVolume->setEnabled(false);
    steps(3);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"exit", "exit"}));
    calls.clear();
    pumpVolume->setEnabled(true);
    steps(1);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"enter", "enter"}));

    calls.clear();
    world().destroy(*pump);
    steps(2);
    EXPECT_EQ(kinds(), (std::vector<std::string>{"exit", "exit"}));
}

TEST_F(TriggerScene, FailingCallbackStopsOnlyItsOwnStep) {
    pump->getComponents<TriggerProbe>()[0]->onEnter = [](Collider&) { throw MissingReference("missing reference to the pump's panel"); };
    settle();
    EXPECT_EQ(kinds("b")[0], "enter");
    EXPECT_GT(kinds("a").size(), 2u) << "later stays still reach the failing component";
    EXPECT_EQ(engine->failures().distinctFailures(), 1u);
}

TEST_F(TriggerScene, TwoTriggersHearInCreationOrder) {
    GameObject& second = object("Marcador", {0.0f, 1.0f, 0.0f});
    box(second, {3.0f, 2.0f, 3.0f}, true);
    probe(second, "c");
    settle();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].probe, "a");
    EXPECT_EQ(calls[1].probe, "b");
    EXPECT_EQ(calls[2].probe, "c");
}

struct MoverCase {
    const char* name;
    bool moveTrigger;  // true: the trigger (a marker moved by a job) comes to a resting body;
                       // false: a kinematic body is moved by its Transform into a fixed trigger
};

class MovedByTransform : public PhysicsScene, public ::testing::WithParamInterface<MoverCase> {};

TEST_P(MovedByTransform, ObjectMovedInCodeMeetsTheOtherOnTheNextStep) {
    ground();
    GameObject& marker = object("Marcador", {20.0f, 1.0f, 0.0f});
    box(marker, Vec3(2.0f), true);
    probe(marker, "m");
    GameObject& walker = object("Pessoa", {0.0f, 1.0f, 0.0f});
    walker.setTag("Person");
    box(walker, {0.5f, 1.8f, 0.5f});
    walker.addComponent<Rigidbody>().isKinematic = true;
    steps(10);
    ASSERT_TRUE(calls.empty());
    if (GetParam().moveTrigger) marker.transform().setPosition({0.0f, 1.0f, 0.0f});
    else walker.transform().setPosition({20.0f, 1.0f, 0.0f});
    steps(1);
    ASSERT_EQ(kinds(), std::vector<std::string>{"enter"});
    EXPECT_EQ(calls[0].otherTag, "Person");
    steps(10);
    EXPECT_NEAR(walker.transform().position().y, 1.0f, 1e-5f) << "a kinematic body stays where its Transform is";
}

INSTANTIATE_TEST_SUITE_P(Cases, MovedByTransform,
                         ::testing::Values(MoverCase{"TriggerMoved", true}, MoverCase{"KinematicMoved", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, StaticCollidersAreNotReportedToTriggers) {
    ground();
    GameObject& marker = object("Marcador", {0.0f, 0.0f, 0.0f});
    box(marker, Vec3(2.0f), true);
    probe(marker, "m");
    steps(5);
    EXPECT_TRUE(calls.empty()) << "the ground under a marker is scenery, not a visitor";
}

}  // namespace
}  // namespace av::test
