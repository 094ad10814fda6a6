// Camera maths the renderer and the 3D text share: which way is right and up on screen in
// the engine's left-handed space, viewport rectangles, layer masks.
#include <gtest/gtest.h>

#include "platform/render/Camera.hpp"
#include "support/EngineTestSupport.hpp"

namespace av {
namespace {

// Each test places a camera in a fresh engine's world through camera(), then compares its
// projection with numbers worked out by hand. Points go through worldToScreen, which yields
// nothing for one out of view, while pixelRect, drawsLayer and projectionMatrix are checked
// directly. The folder is declared before the engine made on its path, so it is destroyed after
// it.
class CameraTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine = test::makeEngine(folder.path());
    }
    Camera& camera(const Vec3& position, const Vec3& euler) {
        GameObject& o = engine->world().createObject("Camera");
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        return o.addComponent<Camera>();
    }
    test::TempFolder folder{"avenida-camera"};
    std::unique_ptr<Engine> engine;
};

TEST_F(CameraTest, RightIsRightAndUpIsUpOnScreen) {
    Camera& c = camera({0, 0, 0}, {0, 0, 0});
    // The point lies straight ahead, so it lands in the middle of 1280 x 720, and z gives back its
    // distance of 10.
    const auto centre = c.worldToScreen({0, 0, 10}, 1280, 720);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 640.0f, 0.5f);
    EXPECT_NEAR(centre->y, 360.0f, 0.5f);
    EXPECT_NEAR(centre->z, 10.0f, 1e-4f);
    const auto right = c.worldToScreen({2, 0, 10}, 1280, 720);
    const auto up = c.worldToScreen({0, 2, 10}, 1280, 720);
    ASSERT_TRUE(right && up);
    EXPECT_GT(right->x, 640.0f);
    EXPECT_LT(up->y, 360.0f);  // screen y counts down from the top
    EXPECT_FALSE(c.worldToScreen({0, 0, -5}, 1280, 720)) << "behind the camera";
    EXPECT_FALSE(c.worldToScreen({100, 0, 10}, 1280, 720)) << "outside the view";
}

TEST_F(CameraTest, AMapCameraLookingDownHasNorthUp) {
    // A pitch of 90 degrees turns the view from +z to straight down, which leaves +z, north,
    // pointing up the screen.
    Camera& map = camera({0, 50, 0}, {90, 0, 0});
    map.orthographic = true;
    // The size is half the view's height: 20 units fill 1000 pixels, so 50 pixels a unit. Five
    // units east is 500 + 250 = 750, five north 500 - 250 = 250.
    map.orthographicSize = 10;
    const auto east = map.worldToScreen({5, 0, 0}, 1000, 1000);
    const auto north = map.worldToScreen({0, 0, 5}, 1000, 1000);
    ASSERT_TRUE(east && north);
    EXPECT_NEAR(east->x, 750.0f, 0.5f);
    EXPECT_NEAR(north->y, 250.0f, 0.5f);
    EXPECT_NEAR(map.pixelsPerUnit(50, 1000), 50.0f, 1e-3f);
}

TEST_F(CameraTest, ARectPlacesTheViewInItsCorner) {
    Camera& c = camera({0, 0, 0}, {0, 0, 0});
    c.rect = {0.75f, 0.5f, 0.25f, 0.5f};  // the top-right quarter
    // The rectangle's y counts up from the bottom, so 0.5 of 720 gives 360. worldToScreen counts
    // down from the top, which puts this view's centre at y 180.
    const PixelRect r = c.pixelRect(1280, 720);
    EXPECT_EQ(r.x, 960);
    EXPECT_EQ(r.y, 360);
    EXPECT_EQ(r.width, 320);
    EXPECT_EQ(r.height, 360);
    const auto centre = c.worldToScreen({0, 0, 10}, 1280, 720);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 1120.0f, 0.5f);
    EXPECT_NEAR(centre->y, 180.0f, 0.5f);
    // A rectangle hanging off the screen is cut to it.
    c.rect = {0.9f, -0.2f, 0.5f, 0.5f};
    // Across, 900 to 1400 is cut at 1000, leaving 100. Upwards, -200 to 300 is cut at 0, leaving
    // 300.
    const PixelRect cut = c.pixelRect(1000, 1000);
    EXPECT_EQ(cut.x, 900);
    EXPECT_EQ(cut.y, 0);
    EXPECT_EQ(cut.width, 100);
    EXPECT_EQ(cut.height, 300);
}

TEST_F(CameraTest, TheMaskSelectsLayers) {
    Camera& c = camera({0, 0, 0}, {0, 0, 0});
    EXPECT_TRUE(c.drawsLayer(0));
    EXPECT_TRUE(c.drawsLayer(31));
    c.cullingMask = 1 << 10;
    EXPECT_TRUE(c.drawsLayer(10));
    EXPECT_FALSE(c.drawsLayer(0));
    EXPECT_FALSE(c.drawsLayer(32));
    EXPECT_FALSE(c.drawsLayer(-1));
}

TEST_F(CameraTest, TheDrawDistanceBringsTheFarPlaneIn) {
    Camera& c = camera({0, 0, 0}, {0, 0, 0});
    c.farClipPlane = 1000;
    auto depthOf = [&](float distance, float limit) {
        // After the divide by w, a depth of 1 is the far plane. The nearer of farClipPlane and the
        // limit decides: 200 in the first pair, 1000 in the second.
        const Vec4 clip = c.projectionMatrix(16.0f / 9.0f, limit) * c.viewMatrix() * Vec4(0, 0, distance, 1);
        return clip.z / clip.w;
    };
    EXPECT_LT(depthOf(150, 200), 1.0f);
    EXPECT_GT(depthOf(250, 200), 1.0f);  // beyond the level's distance: clipped
    EXPECT_LT(depthOf(900, 5000), 1.0f);  // the camera's own far plane still holds
    EXPECT_GT(depthOf(1100, 5000), 1.0f);
}

}  // namespace
}  // namespace av
