/*
 * Checks ray casts and sphere overlaps against one fixed scene. QueryScene builds a fresh world
 * for a test, and the case tables give the query with the hit or owners it should return. Expected
 * values follow from the scene's coordinates, so moving a body there means recomputing the tables.
 */
#include "PhysicsFixture.hpp"

#include <string>

namespace av::test {
namespace {

constexpr OwnerId kBoxOwner = 2;
constexpr OwnerId kQueriedTriggerOwner = 3;
constexpr OwnerId kTaggedOwner = 4;

// Ground at y = 0; a static box on it centred at (0, 1, 0); a trigger above it around
// (0, 3, 0); a dynamic box in a group of its own at (5, 1, 0), floating.
struct QueryScene {
    PhysicsWorld world;
    BodyId ground, box, tagged;
    TriggerId trigger;

    // Creation order matters: overlap results are expected as ground, box, trigger. In y the box
    // spans 0.5 to 1.5, the trigger 2.5 to 3.5, and the ground's top is at 0.
    QueryScene() {
        // Without gravity the dynamic box stays at y = 1 through the step below.
        world.setGravity(Vec3(0.0f));
        ground = addGround(world);
        BodyDesc b;
        b.shape = Shape::box(Vec3(0.5f));
        b.pose.position = {0.0f, 1.0f, 0.0f};
        b.owner = kBoxOwner;
        box = world.createBody(b);
        TriggerDesc t;
        t.shape = Shape::box(Vec3(0.5f));
        t.pose.position = {0.0f, 3.0f, 0.0f};
        t.owner = kQueriedTriggerOwner;
        trigger = world.createTrigger(t);
        BodyDesc d;
        d.shape = Shape::box(Vec3(0.5f));
        d.type = BodyType::Dynamic;
        d.pose.position = {5.0f, 1.0f, 0.0f};
        d.group = CollisionGroup::FirstFree;
        d.owner = kTaggedOwner;
        tagged = world.createBody(d);
        world.step(kStep);
    }
};

// A ray and the first hit it should report; an empty expected means the ray must find nothing.
struct RayCase {
    const char* name;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    std::uint32_t mask;
    bool hitTriggers;
    std::optional<RaycastHit> expected;  // object is not compared, owner is
};

class Raycast : public ::testing::TestWithParam<RayCase> {};

TEST_P(Raycast, FindsTheFirstHit) {
    QueryScene scene;
    const RayCase& c = GetParam();
    std::optional<RaycastHit> hit = scene.world.raycast(c.origin, c.direction, c.maxDistance, c.mask, c.hitTriggers);
    ASSERT_EQ(hit.has_value(), c.expected.has_value());
    // The assertion above has made both optionals agree, so past this point expected holds a value
    // too.
    if (!hit) return;
    EXPECT_EQ(hit->owner, c.expected->owner);
    EXPECT_NEAR(glm::distance(hit->point, c.expected->point), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(hit->normal, c.expected->normal), 0.0f, 1e-4f);
    EXPECT_NEAR(hit->distance, c.expected->distance, 1e-4f);
}

constexpr std::uint32_t kAll = CollisionGroup::All;
const Vec3 kDown{0.0f, -1.0f, 0.0f};
const Vec3 kTop{0.0f, 10.0f, 0.0f};

// Distances are metres from the origin: from y = 10 the trigger's top is 6.5 away and the box's
// 8.5, while a 5 m ray stops at y = 5. SideOnUnnormalisedDirection has a direction of length 2 and
// still expects 9.5, not 4.75. A zero direction gives no hit rather than an exception.
INSTANTIATE_TEST_SUITE_P(
    Cases, Raycast,
    ::testing::Values(
        RayCase{"SkipsTriggersByDefault", kTop, kDown, 100.0f, kAll, false,
                RaycastHit{kBoxOwner, 0, {0.0f, 1.5f, 0.0f}, kUp, 8.5f}},
        RayCase{"TriggersWhenAsked", kTop, kDown, 100.0f, kAll, true,
                RaycastHit{kQueriedTriggerOwner, 0, {0.0f, 3.5f, 0.0f}, kUp, 6.5f}},
        RayCase{"Ground", {3.0f, 10.0f, 0.0f}, kDown, 100.0f, kAll, false,
                RaycastHit{kGroundOwner, 0, {3.0f, 0.0f, 0.0f}, kUp, 10.0f}},
        RayCase{"TooShort", kTop, kDown, 5.0f, kAll, false, std::nullopt},
        RayCase{"MaskSkipsStatics", kTop, kDown, 100.0f, kAll & ~CollisionGroup::Static, false, std::nullopt},
        RayCase{"MaskPicksAGroup", {5.0f, 10.0f, 0.0f}, kDown, 100.0f, CollisionGroup::FirstFree, false,
                RaycastHit{kTaggedOwner, 0, {5.0f, 1.5f, 0.0f}, kUp, 8.5f}},
        RayCase{"SideOnUnnormalisedDirection", {-10.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, 100.0f, kAll, false,
                RaycastHit{kBoxOwner, 0, {-0.5f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 9.5f}},
        RayCase{"ZeroDirection", kTop, Vec3(0.0f), 100.0f, kAll, false, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Raycast, ReportsTheObjectHandle) {
    QueryScene scene;
    // Mask and trigger flag are left to their defaults. The trigger lies above the box, so hitting
    // the box shows that triggers are skipped unless asked for.
    auto hit = scene.world.raycast(kTop, kDown, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, scene.box.value);
}

struct OverlapCase {
    const char* name;
    Vec3 center;
    float radius;
    bool hitTriggers;
    std::vector<OwnerId> owners;  // in creation order
};

class OverlapSphere : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OverlapSphere, ListsWhatItTouches) {
    QueryScene scene;
    const OverlapCase& c = GetParam();
    std::vector<OwnerId> owners;
    for (const OverlapHit& h : scene.world.overlapSphere(c.center, c.radius, kAll, c.hitTriggers))
        owners.push_back(h.owner);
    // Compares order as well as content, so a correct set in another order fails.
    EXPECT_EQ(owners, c.owners);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapSphere,
    ::testing::Values(OverlapCase{"InsideTheBox", {0.0f, 1.0f, 0.0f}, 0.3f, false, {kBoxOwner}},
                      OverlapCase{"BoxAndGround", {0.0f, 1.2f, 0.0f}, 1.3f, false, {kGroundOwner, kBoxOwner}},
                      OverlapCase{"TriggerSkipped", {0.0f, 1.2f, 0.0f}, 1.5f, false, {kGroundOwner, kBoxOwner}},
                      OverlapCase{"TriggerAskedFor", {0.0f, 1.2f, 0.0f}, 1.5f, true,
                                  {kGroundOwner, kBoxOwner, kQueriedTriggerOwner}},
                      OverlapCase{"NothingInTheAir", {-5.0f, 5.0f, 0.0f}, 1.0f, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace av::test
