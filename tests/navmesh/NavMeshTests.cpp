// The navigation mesh on Recast/Detour and the agent that walks it, headless.
#include <gtest/gtest.h>

#include <cmath>
#include <concepts>
#include <ostream>

#include "platform/app/WorldShift.hpp"
#include "platform/navmesh/NavMesh.hpp"
#include "platform/navmesh/NavMeshAgent.hpp"
#include "platform/navmesh/NavMeshSurface.hpp"
#include "platform/navmesh/NavMeshSystem.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "support/EngineTestSupport.hpp"
#include "support/PrintTo.hpp"

namespace av::test {
namespace {

// A square of ground, wound to face up (or down).
void addGround(NavGeometry& g, float half, bool up = true) {
    // The triangles index into the shared vertex list, which may already hold other shapes: after
    // eight vertices the corners 0..3 become 8..11.
    const auto base = static_cast<std::uint32_t>(g.vertices.size());
    g.vertices.insert(g.vertices.end(), {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}});
    // The order of the corners decides which way a triangle faces. For half = 1, corners 0, 2, 1
    // give the edges (2, 0, 2) and (2, 0, 0), whose cross product is (0, 4, 0), so up; swapping
    // the last two turns it down.
    const std::uint32_t upward[6] = {0, 2, 1, 0, 3, 2}, downward[6] = {0, 1, 2, 0, 2, 3};
    for (std::uint32_t i : up ? upward : downward) g.walkable.push_back(base + i);
}

// Shares the vertex list with the ground but puts its triangles among the obstacles. `half` holds
// half the box's size, and the identity matrix leaves `centre` in world coordinates.
void addObstacle(NavGeometry& g, const Vec3& centre, const Vec3& half) {
    appendBoxTriangles(Mat4(1.0f), centre, half, g.vertices, g.obstacles);
}

// Distances across the ground: the mesh lies up to a cell's height above the real surface.
float flat(const Vec3& v) { return glm::length(Vec3(v.x, 0.0f, v.z)); }

// Looks from above and ignores height. The margin widens the box on every side: for the wall and
// 0.1 a point is inside when |x| < 1.1 and |z| < 8.1.
bool insideBox(const Vec3& p, const Vec3& centre, const Vec3& half, float margin) {
    return std::abs(p.x - centre.x) < half.x + margin && std::abs(p.z - centre.z) < half.z + margin;
}

// The path from `from` through the corners, sampled every 10 cm.
std::vector<Vec3> walk(const Vec3& from, const std::vector<Vec3>& corners) {
    std::vector<Vec3> points;
    Vec3 at = from;
    for (const Vec3& c : corners) {
        const float d = glm::length(c - at);
        // A corner equal to the current point gives d = 0; the loop then never runs, so nothing is
        // divided by zero.
        for (float s = 0.0f; s < d; s += 0.1f) points.push_back(at + (c - at) * (s / d));
        at = c;
    }
    // The samples stop short of each corner, which is added as the start of the next stretch; the
    // last corner has no next one and is added here.
    points.push_back(at);
    return points;
}

// With its half size this wall is 2 m thick, 2 m high and 16 m long, standing on y = 0. It cuts
// the straight line from x = -10 to x = 10, so a route has to pass beyond z = 8 or z = -8.
const Vec3 kWall{0.0f, 1.0f, 0.0f};
const Vec3 kWallHalf{1.0f, 1.0f, 8.0f};

TEST(NavMeshBuild, PathGoesAroundAnObstacle) {
    NavGeometry g;
    addGround(g, 20.0f);
    addObstacle(g, kWall, kWallHalf);
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.build(g, NavMeshSettings{}, error)) << error;
    EXPECT_GT(mesh.polygonCount(), 0);

    std::vector<Vec3> corners;
    const Vec3 from(-10.0f, 0.0f, 0.0f), to(10.0f, 0.0f, 0.0f);
    ASSERT_TRUE(mesh.findPath(from, to, corners));
    ASSERT_GE(corners.size(), 2u) << "it must turn round the wall's end";
    EXPECT_NEAR(glm::length(corners.back() - to), 0.0f, 0.3f);
    // Corners can all lie clear of the wall while the line between two of them crosses it, so the
    // stretches are sampled too.
    for (const Vec3& p : walk(from, corners))
        ASSERT_FALSE(insideBox(p, kWall, kWallHalf, 0.1f)) << "the path cuts the wall at " << p.x << ", " << p.z;

    // Nothing of the mesh on the wall's top.
    Vec3 onMesh;
    // The wall's top is at y = 1 + 1 = 2. Finding nothing passes, and so does a point on the
    // ground below 0.5; onMesh is read only when nearest returned true.
    ASSERT_TRUE(mesh.nearest({0.0f, 2.0f, 0.0f}, 0.5f, onMesh) == false || onMesh.y < 0.5f);
}

TEST(NavMeshBuild, GroundWoundDownwardIsNotWalkable) {
    NavGeometry g;
    addGround(g, 10.0f, false);
    NavMesh mesh;
    std::string error;
    EXPECT_FALSE(mesh.build(g, NavMeshSettings{}, error));
    // A failed build leaves the mesh not valid, besides returning false and giving the reason in
    // `error`.
    EXPECT_FALSE(mesh.valid());
    EXPECT_NE(error.find("no walkable area"), std::string::npos) << error;
}

TEST(NavMeshBuild, ObstacleCoveringTheGroundLeavesNothing) {
    NavGeometry g;
    addGround(g, 5.0f);
    // Reaches 1 m beyond the ground on each side. Its flat top at y = 1 is wide enough to stand
    // on, so only its place among the obstacles keeps it from becoming a floor.
    addObstacle(g, {0.0f, 0.5f, 0.0f}, {6.0f, 0.5f, 6.0f});
    NavMesh mesh;
    std::string error;
    EXPECT_FALSE(mesh.build(g, NavMeshSettings{}, error)) << "a raised floor made an obstacle is no floor";
}

TEST(NavMeshBuild, DestinationOffTheMeshEndsAtItsNearestReachablePoint) {
    NavGeometry g;
    addGround(g, 10.0f);
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.build(g, NavMeshSettings{}, error)) << error;
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh.findPath({0, 0, 0}, {15.0f, 0.0f, 0.0f}, corners));
    // The ground ends at x = 10 and the mesh a little before it, so the last corner has to lie
    // between 9 and 9.6.
    EXPECT_GT(corners.back().x, 10.0f - 1.0f) << "the edge, less the agent's radius";
    EXPECT_LT(corners.back().x, 10.0f - 0.4f);
    // A target 5 m past the edge is drawn in to the mesh; one 190 m past it is refused, and
    // findPath returns false.
    EXPECT_FALSE(mesh.findPath({0, 0, 0}, {200.0f, 0.0f, 0.0f}, corners)) << "far away is nowhere";
}

// A yard with a wall across the middle, a walker on one side and the object it follows on the other.
class WalkerScene : public EngineTest {
protected:
    // Declared before the engine, which is made from its path: members are built in this order and
    // destroyed in reverse, so the folder outlives the engine.
    TempFolder folder{"avenida-nav"};
    std::unique_ptr<Engine> engine = makeEngine(folder.path());
    GameObject* walker = nullptr;
    GameObject* target = nullptr;
    NavMeshAgent* agent = nullptr;

    void SetUp() override {
        EngineTest::SetUp();
        World& w = engine->world();
        GameObject& ground = w.createObject("Praca");
        // The box is 1 m thick, so a centre at -0.5 puts its top at y = 0, where the walker and
        // the target stand.
        ground.transform().setPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<BoxCollider>().size = {40.0f, 1.0f, 40.0f};
        ground.addComponent<NavMeshSurface>();
        GameObject& wall = w.createObject("Muro");
        wall.transform().setPosition(kWall);
        // size is the full extent where kWallHalf is half of it: 2 x 2 x 16 m, the same wall
        // insideBox tests against.
        wall.addComponent<BoxCollider>().size = kWallHalf * 2.0f;
        walker = &w.createObject("Pessoa");
        walker->setTag("Person");
        walker->transform().setPosition({-10.0f, 0.0f, 0.0f});
        auto& capsule = walker->addComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        // Half the height of 1.8, which puts the capsule's foot at the walker's own position.
        capsule.center = {0.0f, 0.9f, 0.0f};
        walker->addComponent<Rigidbody>().isKinematic = true;
        agent = &walker->addComponent<NavMeshAgent>();
        // The 0.6 m limits in the tests below are this distance plus 0.1 of slack; change them
        // together.
        agent->stoppingDistance = 0.5f;
        target = &w.createObject("Siga");
        target->setTag("Siga");
        target->transform().setPosition({10.0f, 0.0f, 0.0f});
    }

    // Frames in which the walker heads for the target, as the follower does every frame.
    void follow(int count, const std::function<void()>& eachFrame = {}) {
        for (int i = 0; i < count; ++i) {
            // Set before the frame so that the frame already walks toward it; eachFrame then sees
            // the position just reached.
            agent->setDestination(target->transform().position());
            engine->frame(kFrame);
            if (eachFrame) eachFrame();
        }
    }
};

TEST_F(WalkerScene, WalkerReachesTheTargetAroundTheWall) {
    float fastest = 0.0f;
    Vec3 last = walker->transform().position();
    // At 60 frames a second this is 20 s. An ASSERT inside the lambda ends only that call, so the
    // remaining frames still run after a failure.
    follow(60 * 20, [&] {
        const Vec3 p = walker->transform().position();
        ASSERT_FALSE(insideBox(p, kWall, kWallHalf, 0.2f)) << "walked into the wall at " << p.x << ", " << p.z;
        fastest = std::max(fastest, flat(p - last) / kFrame);
        last = p;
    });
    const float left = flat(walker->transform().position() - target->transform().position());
    EXPECT_LT(left, agent->stoppingDistance + 0.1f);
    EXPECT_GT(left, agent->stoppingDistance - 0.1f) << "it stops short by the stopping distance";
    EXPECT_LE(fastest, agent->speed + 0.01f);
    EXPECT_NEAR(agent->remainingDistance(), agent->stoppingDistance, 0.1f);
    EXPECT_NEAR(walker->transform().position().y, 0.0f, 0.25f) << "on the ground";
    EXPECT_EQ(NavMeshSystem::of(*engine).builds(), 1) << "built once for the scene";
}

TEST_F(WalkerScene, StartsSlowlyAndFacesWhereItGoes) {
    follow(1);
    const float first = flat(walker->transform().position() - Vec3(-10.0f, 0.0f, 0.0f));
    // From rest, one frame gives a speed of acceleration * kFrame and so a step of acceleration *
    // kFrame * kFrame: at 1/60 s, acceleration / 3600 metres.
    EXPECT_LE(first, agent->acceleration * kFrame * kFrame + 1e-4f);
    follow(60);
    const Vec3 v = agent->velocity();
    // Guards the normalize below, which has no meaning for a walker that is not moving. The 0.95
    // there allows about 18 degrees between facing and velocity.
    ASSERT_GT(glm::length(v), 1.0f);
    const Vec3 facing = walker->transform().forward();
    EXPECT_GT(glm::dot(glm::normalize(Vec3(v.x, 0.0f, v.z)), facing), 0.95f);
}

TEST_F(WalkerScene, MovedWalkerCarriesOnFromWhereItWasPut) {
    follow(60 * 2);
    // Beyond the wall and past its end at z = 8, so a walker going back to its old path would be
    // seen at once.
    walker->transform().setPosition({5.0f, 0.0f, 12.0f});  // a trigger put the person there
    follow(1);
    EXPECT_LT(flat(walker->transform().position() - Vec3(5.0f, 0.0f, 12.0f)), 0.2f) << "no jump back";
    follow(60 * 10);
    EXPECT_LT(flat(walker->transform().position() - target->transform().position()), 0.6f);
}

TEST_F(WalkerScene, AWorldShiftMovesTheMeshAlongAndTheWalkGoesOn) {
    follow(60 * 2);
    const Vec3 jump(-150.0f, 0.0f, 40.0f);
    const Vec3 at = walker->transform().position();
    // Copied before the shift, since pathCorners() is asked again after it for the comparison.
    std::vector<Vec3> corners = agent->pathCorners();
    ASSERT_FALSE(corners.empty());
    // Ground, wall, walker and target all move by the same jump, so their places relative to each
    // other stay as they were and the old path still fits.
    std::vector<Ref<Transform>> everything;
    for (const auto& o : engine->world().objects()) everything.push_back(o->transformRef());
    shiftObjects(*engine, everything, jump);
    for (Vec3& c : corners) c += jump;
    EXPECT_EQ(agent->pathCorners(), corners) << "the path is the same, moved";
    follow(1);
    // One frame has run since the shift, so the walker may be one step, speed * kFrame, away from
    // its moved place, but no more.
    EXPECT_LT(flat(walker->transform().position() - (at + jump)), agent->speed * kFrame + 1e-3f) << "no jump";
    const Vec3 wall = kWall + jump;
    follow(60 * 20, [&] {
        const Vec3 p = walker->transform().position();
        ASSERT_FALSE(insideBox(p, wall, kWallHalf, 0.2f)) << "walked into the wall at " << p.x << ", " << p.z;
    });
    EXPECT_LT(flat(walker->transform().position() - target->transform().position()), 0.6f);
    EXPECT_EQ(NavMeshSystem::of(*engine).builds(), 1) << "moved, not built again";
}

TEST_F(WalkerScene, MovingTargetIsFollowed) {
    follow(60 * 10);
    // Still on the ground, which reaches 20 m each way. The walker has had 10 s to arrive at the
    // old place, so it has to set off again from a standstill.
    target->transform().setPosition({10.0f, 0.0f, -15.0f});
    follow(60 * 10);
    EXPECT_LT(flat(walker->transform().position() - target->transform().position()), 0.6f);
}

TEST_F(WalkerScene, StoppedOrWithoutADestinationItStandsStill) {
    agent->isStopped = true;
    // follow sets a destination every frame, so this shows that isStopped holds the walker even
    // when it has somewhere to go.
    follow(60);
    EXPECT_EQ(walker->transform().position(), Vec3(-10.0f, 0.0f, 0.0f));
    agent->isStopped = false;
    // Drops the destination follow left behind. The next frame is run directly, because follow
    // would set it again.
    agent->ResetPath();
    engine->frame(kFrame);
    EXPECT_EQ(walker->transform().position(), Vec3(-10.0f, 0.0f, 0.0f));
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(WalkerScene, MovingBodiesAreNotCarvedIntoTheMesh) {
    GameObject& crate = engine->world().createObject("Caixa");
    crate.transform().setPosition({-5.0f, 0.5f, 0.0f});
    crate.addComponent<BoxCollider>();
    crate.addComponent<Rigidbody>();
    engine->frame(kFrame);
    const NavGeometry g = NavMeshSystem::of(*engine).gather();
    // A box has 12 triangles of 3 indices each, so 36 is exactly one box; the crate or the walker
    // would raise the count.
    EXPECT_EQ(g.obstacles.size(), 36u) << "the wall's twelve triangles only: not the crate, not the walker";
    EXPECT_EQ(g.walkable.size(), 36u) << "the ground box";
}

TEST_F(WalkerScene, GroundDrawnWithoutAColliderIsWalkableToo) {
    GameObject& ground = *engine->world().find("Praca");
    // With the box collider off, the drawn plane is the only ground left for the mesh.
    ground.getComponent<BoxCollider>()->setEnabled(false);
    auto& plane = ground.addComponent<MeshShape>();
    plane.shape = MeshKind::Plane;
    plane.size = {40.0f, 1.0f, 40.0f};
    // The plane has no thickness, so it goes to y = 0, where the box had its top.
    ground.transform().setPosition(Vec3(0.0f));
    follow(60 * 20);
    EXPECT_LT(flat(walker->transform().position() - target->transform().position()), 0.6f);
}

TEST(NavMeshScene, NoSurfaceMeansNoMeshAndAnAgentThatWaits) {
    TempFolder folder{"avenida-nav"};
    auto engine = makeEngine(folder.path());
    GameObject& walker = engine->world().createObject("Pessoa");
    auto& agent = walker.addComponent<NavMeshAgent>();
    engine->frame(kFrame);
    EXPECT_FALSE(agent.setDestination({5.0f, 0.0f, 0.0f}));
    frames(*engine, 30);
    EXPECT_EQ(walker.transform().position(), Vec3(0.0f));
    // Without a mesh the distance is unknown and reported as infinite, unlike the 0 after
    // ResetPath, so a waiting agent does not look like one that has arrived.
    EXPECT_EQ(agent.remainingDistance(), std::numeric_limits<float>::infinity());
}

}  // namespace
}  // namespace av::test
