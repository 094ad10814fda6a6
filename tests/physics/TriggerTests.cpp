/*
 * Checks which enter, stay and exit events triggers queue, when, and in what order. Tests place
 * triggers and bodies in a world without gravity, step it, and drain the queue with
 * takeTriggerEvents, usually through stepAndTake. Because taking empties the queue, a test sees
 * just what happened since its last take. Removing or disabling something queues its exits
 * immediately, so those are read without a step.
 */
#include "PhysicsFixture.hpp"

#include <string>

namespace av::test {
namespace {

using Kind = TriggerEventKind;

constexpr OwnerId kTriggerOwner = 1;
constexpr OwnerId kBodyOwner = 2;

// The default half extents make a 2 m cube, so a trigger at the origin spans -1 to 1 on each axis.
TriggerId addTrigger(PhysicsWorld& world, const Vec3& position, const Vec3& halfExtents = Vec3(1.0f),
                     OwnerId owner = kTriggerOwner, bool reportStatic = false) {
    TriggerDesc d;
    d.shape = Shape::box(halfExtents);
    d.pose.position = position;
    d.owner = owner;
    d.reportStatic = reportStatic;
    return world.createTrigger(d);
}

// No gravity: bodies go exactly where their velocity takes them.
struct TriggerTest : ::testing::Test {
    PhysicsWorld world;
    TriggerTest() { world.setGravity(Vec3(0.0f)); }

    // Taking after a single step ties the events to that step; several steps before a take would
    // mix theirs in one list.
    std::vector<TriggerEvent> stepAndTake() {
        world.step(kStep);
        return world.takeTriggerEvents();
    }
};

struct PassCase {
    const char* name;
    Shape shape;  // reaching 0.25 along z, each met by a different Bullet algorithm
};

// TriggerTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TriggerPass : public TriggerTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(TriggerPass, EnterThenOneStayPerStepThenExit) {
    TriggerId trigger = addTrigger(world, Vec3(0.0f));  // spans z -1 .. 1
    // A body reaching z +- 0.25, moving 0.01 a step: after step s its centre is at
    // -1.505 + 0.01 (s + 1), so it first overlaps after step 25 (centre -1.245) and first
    // clears the far face after step 275 (centre 1.255). Touching within Bullet's contact
    // margin, a step or two earlier, is not overlapping yet.
    BodyDesc d;
    d.shape = GetParam().shape;
    d.type = BodyType::Dynamic;
    d.pose.position = {0.0f, 0.0f, -1.505f};
    d.canSleep = false;  // it moves slower than Bullet's sleeping threshold
    d.owner = kBodyOwner;
    BodyId body = world.createBody(d);
    // 0.5 m/s over a 0.02 s step gives the 0.01 m per step that the step numbers below rest on.
    world.setLinearVelocity(body, {0.0f, 0.0f, 0.5f});

    // Step numbers sorted by event kind, so the whole pass can be checked once the loop ends.
    std::vector<int> enters, stays, exits;
    for (int s = 0; s < 300; ++s) {
        std::vector<TriggerEvent> events = stepAndTake();
        ASSERT_LE(events.size(), 1u) << "one event per pair per step, step " << s;
        if (events.empty()) continue;
        const TriggerEvent& e = events[0];
        EXPECT_EQ(e.triggerOwner, kTriggerOwner);
        EXPECT_EQ(e.otherOwner, kBodyOwner);
        EXPECT_EQ(e.triggerObject, trigger.value);
        EXPECT_EQ(e.otherObject, body.value);
        (e.kind == Kind::Enter ? enters : e.kind == Kind::Stay ? stays : exits).push_back(s);
    }
    EXPECT_EQ(enters, std::vector<int>{25});
    EXPECT_EQ(exits, std::vector<int>{275});
    // Steps 26 to 274 inclusive make 249. With one event at most per step, the count and both ends
    // together rule out gaps.
    ASSERT_EQ(stays.size(), 249u) << "a stay on every step in between, none on the enter step";
    EXPECT_EQ(stays.front(), 26);
    EXPECT_EQ(stays.back(), 274);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, TriggerPass,
    ::testing::Values(PassCase{"Box", Shape::box(Vec3(0.25f))}, PassCase{"Sphere", Shape::sphere(0.25f)},
                      PassCase{"Capsule", Shape::capsule(0.25f, 1.0f)},
                      PassCase{"Compound", Shape::compound({{Shape::box(Vec3(0.25f)), {0.3f, 0.0f, 0.0f}, {}},
                                                            {Shape::sphere(0.25f), {-0.3f, 0.0f, 0.0f}, {}}})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, BodyAsleepInsideKeepsGettingStays) {
    // Turns gravity back on, which the fixture switched off, so that the box can rest on the
    // ground and fall asleep.
    world.setGravity({0.0f, -9.81f, 0.0f});
    addGround(world);
    addTrigger(world, {0.0f, 1.0f, 0.0f});
    BodyId box = addBox(world, {0.0f, 0.5f, 0.0f}, kBodyOwner);
    stepN(world, 200);
    ASSERT_TRUE(world.isSleeping(box));
    // Discards the enter and the stays queued during the 200 steps; otherwise the first take below
    // would return them all.
    world.takeTriggerEvents();
    for (int s = 0; s < 5; ++s) {
        std::vector<TriggerEvent> events = stepAndTake();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, Kind::Stay);
    }
}

// The box spans z 0.5 to 1.5 across the trigger's face at z = 1. The compound's halves stay within
// z -0.2 to 0.2, so the two bodies do not touch and push each other out.
TEST_F(TriggerTest, SeveralContactPointsOfOnePairGiveOneEvent) {
    addTrigger(world, Vec3(0.0f));
    // A box poking through the trigger's face touches it at several points, and a
    // compound of two far-apart boxes brings two manifolds to the same pair.
    BodyId box = addBox(world, {0.0f, 0.0f, 1.0f}, kBodyOwner, Vec3(0.5f));
    BodyDesc d;
    d.shape = Shape::compound({{Shape::box(Vec3(0.2f)), {-0.7f, 0.0f, 0.0f}, {}},
                               {Shape::box(Vec3(0.2f)), {0.7f, 0.0f, 0.0f}, {}}});
    d.type = BodyType::Dynamic;
    d.owner = kBodyOwner + 1;
    BodyId twin = world.createBody(d);

    for (int s = 0; s < 5; ++s) {
        std::vector<TriggerEvent> events = stepAndTake();
        ASSERT_EQ(events.size(), 2u) << "step " << s;
        // The box was created first, so its event comes first on every step.
        EXPECT_EQ(events[0].otherObject, box.value);
        EXPECT_EQ(events[1].otherObject, twin.value);
        for (const TriggerEvent& e : events) {
            EXPECT_EQ(e.kind, s == 0 ? Kind::Enter : Kind::Stay);
            EXPECT_GE(e.contacts, 2) << "the case must really have several points";
        }
    }
}

// The ways an overlap can end without either side moving.
enum class Leave { RemoveOther, DisableOther, RemoveTrigger, DisableTrigger };

struct LeaveCase {
    const char* name;
    Leave how;
};

class TriggerLeave : public TriggerTest, public ::testing::WithParamInterface<LeaveCase> {};

// Brings the pair to the stay state, ends the overlap from one side, and expects a single exit
// with neither a repeat nor a late stay.
TEST_P(TriggerLeave, WhileInsideGivesOneExitAtOnce) {
    TriggerId trigger = addTrigger(world, Vec3(0.0f));
    BodyId body = addBox(world, Vec3(0.0f), kBodyOwner, Vec3(0.25f));
    ASSERT_EQ(stepAndTake().at(0).kind, Kind::Enter);
    ASSERT_EQ(stepAndTake().at(0).kind, Kind::Stay);

    switch (GetParam().how) {
    case Leave::RemoveOther: world.removeBody(body); break;
    case Leave::DisableOther: world.setEnabled(body, false); break;
    case Leave::RemoveTrigger: world.removeTrigger(trigger); break;
    case Leave::DisableTrigger: world.setEnabled(trigger, false); break;
    }
    // Taken without a step in between, so the exit must already have been queued by the call
    // above.
    std::vector<TriggerEvent> events = world.takeTriggerEvents();
    ASSERT_EQ(events.size(), 1u) << "queued when it happened, not at the next step";
    // An exit carries 0 contacts and still names both owners and handles, even when one of the two
    // has just been removed.
    EXPECT_EQ(events[0], (TriggerEvent{Kind::Exit, kTriggerOwner, kBodyOwner, trigger.value, body.value, 0}));
    for (int s = 0; s < 3; ++s) EXPECT_TRUE(stepAndTake().empty());

    // Only the disabled cases can come back; a removed object's handle is no longer valid.
    if (GetParam().how == Leave::DisableOther) world.setEnabled(body, true);
    if (GetParam().how == Leave::DisableTrigger) world.setEnabled(trigger, true);
    if (GetParam().how == Leave::DisableOther || GetParam().how == Leave::DisableTrigger) {
        // The earlier exit closed the pair, so overlapping again counts as an enter and not as a
        // further stay.
        events = stepAndTake();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, Kind::Enter) << "back in the world, back inside";
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, TriggerLeave,
                         ::testing::Values(LeaveCase{"RemoveOther", Leave::RemoveOther},
                                           LeaveCase{"DisableOther", Leave::DisableOther},
                                           LeaveCase{"RemoveTrigger", Leave::RemoveTrigger},
                                           LeaveCase{"DisableTrigger", Leave::DisableTrigger}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bodies sit 0.5 m apart, at x -0.75 to -0.25 and 0.25 to 0.75, so removing one does not
// affect the other's overlap.
TEST_F(TriggerTest, RemovalExitsComeBeforeTheNextStepsEvents) {
    TriggerId trigger = addTrigger(world, Vec3(0.0f));
    BodyId leaving = addBox(world, {-0.5f, 0.0f, 0.0f}, 10, Vec3(0.25f));
    BodyId staying = addBox(world, {0.5f, 0.0f, 0.0f}, 11, Vec3(0.25f));
    // Uses up both enter events, leaving the queue empty before the removal.
    stepAndTake();
    world.removeBody(leaving);
    // Nothing is taken between the removal and this step, so the exit and the step's stay end up
    // in one list, oldest first.
    world.step(kStep);
    std::vector<TriggerEvent> events = world.takeTriggerEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], (TriggerEvent{Kind::Exit, kTriggerOwner, 10, trigger.value, leaving.value, 0}));
    EXPECT_EQ(events[1].kind, Kind::Stay);
    EXPECT_EQ(events[1].otherObject, staying.value);
}

// Three bodies and two triggers give six events, sorted by trigger handle and then by the other's
// handle. Handles follow creation order, so the result does not depend on the order in which
// overlaps are found.
TEST_F(TriggerTest, EventsAreOrderedByTriggerThenOtherCreation) {
    // Created interleaved: body a, trigger 1, body b, trigger 2, body c; all overlap.
    BodyId a = addBox(world, {0.3f, 0.0f, 0.0f}, 21, Vec3(0.2f));
    TriggerId t1 = addTrigger(world, Vec3(0.0f), Vec3(1.0f), 11);
    BodyId b = addBox(world, {-0.3f, 0.0f, 0.0f}, 22, Vec3(0.2f));
    TriggerId t2 = addTrigger(world, {0.0f, 0.1f, 0.0f}, Vec3(1.0f), 12);
    BodyId c = addBox(world, {0.0f, 0.3f, 0.0f}, 23, Vec3(0.2f));

    std::vector<TriggerEvent> events = stepAndTake();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> order;
    for (const TriggerEvent& e : events) order.emplace_back(e.triggerObject, e.otherObject);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> expected{
        {t1.value, a.value}, {t1.value, b.value}, {t1.value, c.value},
        {t2.value, a.value}, {t2.value, b.value}, {t2.value, c.value}};
    EXPECT_EQ(order, expected) << "triggers do not see each other by default";

    // Removing a body that is inside both: its exits in the same order.
    world.removeBody(b);
    // The six enters were already taken, so this list holds just the two exits.
    events = world.takeTriggerEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].triggerOwner, 11u);
    EXPECT_EQ(events[1].triggerOwner, 12u);
}

// With both masks widened to All, a pair of triggers gives two events, each trigger reporting the
// other. They span x -1 to 1 and 0.5 to 2.5, so they overlap by 0.5.
TEST_F(TriggerTest, TriggersSeeEachOtherOnlyWhenBothAsk) {
    TriggerDesc d;
    d.shape = Shape::box(Vec3(1.0f));
    d.mask = CollisionGroup::All;
    d.owner = 1;
    TriggerId first = world.createTrigger(d);
    d.pose.position.x = 1.5f;
    d.owner = 2;
    TriggerId second = world.createTrigger(d);
    std::vector<TriggerEvent> events = stepAndTake();
    ASSERT_EQ(events.size(), 2u);
    // The contact count is copied from the event itself, so it matches whatever it is and only the
    // other fields are tested.
    EXPECT_EQ(events[0], (TriggerEvent{Kind::Enter, 1, 2, first.value, second.value, events[0].contacts}));
    EXPECT_EQ(events[1], (TriggerEvent{Kind::Enter, 2, 1, second.value, first.value, events[1].contacts}));
}

// The body does not move; the trigger jumps 9.5 m onto it. Turned 45 degrees about the vertical,
// the trigger still covers the whole body, so the overlap does not hinge on an edge.
TEST_F(TriggerTest, MovedTriggerFindsWhatItLandsOn) {
    TriggerId trigger = addTrigger(world, {10.0f, 0.0f, 0.0f});
    BodyId body = addBox(world, Vec3(0.0f), kBodyOwner, Vec3(0.25f));
    // Shows that the pair was apart before the move, so the enter below comes from setPose.
    EXPECT_TRUE(stepAndTake().empty());
    world.setPose(trigger, {{0.5f, 0.0f, 0.0f}, angleAxis(45.0f, kUp)});
    std::vector<TriggerEvent> events = stepAndTake();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Enter);
    EXPECT_EQ(events[0].otherObject, body.value);
    EXPECT_NEAR(world.pose(trigger).position.x, 0.5f, 1e-6f);
}

// reported is the expected outcome; reportStatic changes it for static bodies, while kinematic and
// dynamic ones are reported with the flag off.
struct StaticCase {
    const char* name;
    BodyType otherType;
    bool reportStatic;
    bool reported;
};

class TriggerAgainst : public TriggerTest, public ::testing::WithParamInterface<StaticCase> {};

// Static scenery overlapping a trigger (the road under a fuel pump's volume) is not
// news unless the trigger asks for it; moved bodies always are.
TEST_P(TriggerAgainst, StaticOnlyWhenAsked) {
    const StaticCase& c = GetParam();
    BodyDesc d;
    // The slab spans y -1 to 0 and the trigger -0.5 to 1.5, so they overlap by 0.5 in every case
    // and only type and flag decide.
    d.shape = Shape::box({5.0f, 0.5f, 5.0f});
    d.type = c.otherType;
    d.pose.position.y = -0.5f;
    d.owner = kGroundOwner;
    world.createBody(d);
    addTrigger(world, {0.0f, 0.5f, 0.0f}, Vec3(1.0f), kTriggerOwner, c.reportStatic);
    std::vector<TriggerEvent> events = stepAndTake();
    if (!c.reported) {
        EXPECT_TRUE(events.empty());
        return;
    }
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Kind::Enter);
    EXPECT_EQ(events[0].otherOwner, kGroundOwner);
}

INSTANTIATE_TEST_SUITE_P(Others, TriggerAgainst,
                         ::testing::Values(StaticCase{"Static", BodyType::Static, false, false},
                                           StaticCase{"StaticAskedFor", BodyType::Static, true, true},
                                           StaticCase{"Kinematic", BodyType::Kinematic, false, true},
                                           StaticCase{"Dynamic", BodyType::Dynamic, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace av::test
