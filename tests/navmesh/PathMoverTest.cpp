// The guide that walks a loop of points: steady speed, the turn at each point, back to the first.
#include <gtest/gtest.h>

#include "platform/navmesh/PathMover.hpp"
#include "support/EngineTestSupport.hpp"

namespace av::test {
namespace {

class PathMoverTest : public EngineTest {
protected:
    TempFolder folder{"avenida-path"};
    std::unique_ptr<Engine> engine = makeEngine(folder.path());
    PathMover* mover = nullptr;

    // A 4 m by 3 m rectangle, walked at 2 m/s: 14 m, 7 s a lap.
    void SetUp() override {
        EngineTest::SetUp();
        World& w = engine->world();
        GameObject& guide = w.createObject("Siga");
        guide.transform().setPosition({50.0f, 0.0f, 50.0f});
        mover = &guide.addComponent<PathMover>();
        mover->speed = 2.0f;
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(4, 0, 0), Vec3(4, 0, 3), Vec3(0, 0, 3)}) {
            GameObject& point = w.createObject("Ponto");
            point.transform().setPosition(p);
            mover->points.push_back(point.transformRef());
        }
    }
    Vec3 where() const { return mover->transform().position(); }
};

TEST_F(PathMoverTest, WalksTheLoopAtItsSpeedAndStartsOver) {
    frames(*engine, 1);  // starts at the first point, then walks a frame
    EXPECT_NEAR(where().x, 2.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(where().z, 0.0f, 1e-4f);
    frames(*engine, 59);  // 1 s: half way along the first side
    EXPECT_NEAR(where().x, 2.0f, 1e-3f);
    frames(*engine, 90);  // 2.5 s: 5 m, round the first corner and 1 m up the second side
    EXPECT_NEAR(where().x, 4.0f, 1e-3f);
    EXPECT_NEAR(where().z, 1.0f, 1e-3f);
    // Facing its way: +z after that corner.
    const Vec3 ahead = mover->transform().rotation() * kForward;
    EXPECT_NEAR(ahead.z, 1.0f, 1e-3f);
    frames(*engine, 270);  // 7 s: one lap, back at the first point
    EXPECT_NEAR(glm::length(where()), 0.0f, 1e-2f);
    frames(*engine, 1);  // and on toward the second again
    EXPECT_EQ(mover->nextPoint(), 1);
    EXPECT_NEAR(where().x, 2.0f / 60.0f, 1e-2f);
}

TEST_F(PathMoverTest, ALongFrameGoesOnPastAPoint) {
    frames(*engine, 1);
    engine->frame(2.5f);  // 5 m in one go: past the corner at 4 m
    EXPECT_NEAR(where().x, 4.0f, 1e-3f);
    EXPECT_NEAR(where().z, 1.0f + 2.0f / 60.0f, 1e-2f);
}

}  // namespace
}  // namespace av::test
