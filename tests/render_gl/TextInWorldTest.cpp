// 3D text drawn in each camera's pass: in its colour where the camera puts it, a line
// characterSize tall, hidden by what stands in front, left out by cameras that do not draw its
// layer, and in front of its own sign's board from every side.
#include <cmath>

#include "platform/scene/GameObject.hpp"
#include "platform/ui/Widgets.hpp"
#include "render_gl/GlTestSupport.hpp"

namespace av::test {
namespace {

const Vec3 kGreen = Vec3(0x20, 0xe0, 0x40) / 255.0f;

// The text's own green pixels in a region around a point: how many and their bounds.
struct Ink {
    int count = 0;
    Vec2 min{1e9f}, max{-1e9f};
    Vec2 middle() const { return (min + max) * 0.5f; }
};

Ink green(const Image& image, Vec2 around, float halfWidth, float halfHeight) {
    Ink ink;
    const int x0 = std::max(0, static_cast<int>(around.x - halfWidth)), x1 = std::min(image.width, static_cast<int>(around.x + halfWidth));
    const int y0 = std::max(0, static_cast<int>(around.y - halfHeight)), y1 = std::min(image.height, static_cast<int>(around.y + halfHeight));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (glm::distance(Vec3(image.pixel(x, y)), kGreen) < 0.12f) {
                ++ink.count;
                ink.min = glm::min(ink.min, Vec2(x, y));
                ink.max = glm::max(ink.max, Vec2(x, y));
            }
    return ink;
}

class TextInWorldTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(open(glScenes(), "TextoNoMundo"));
        run(3);
    }

    Vec3 at(const std::string& name) { return object(*engine, name).transform().position(); }

    // Pixels a line of that text takes through the camera, at its distance.
    float linePixels(const std::string& cameraName, const std::string& textName, const Image& image) {
        const auto& camera = component<Camera>(*engine, cameraName);
        const auto seen = camera.worldToScreen(at(textName), image.width, image.height);
        return component<TextMesh>(*engine, textName).characterSize *
               camera.pixelsPerUnit(seen ? seen->z : 1.0f, camera.pixelRect(image.width, image.height).height);
    }
};

TEST_F(TextInWorldTest, ATextInTheOpenShowsItsColourCentredOnItsObjectALineCharacterSizeTall) {
    const Image image = shot("open");
    const Vec2 p = onScreen("CameraPrincipal", at("RotuloAberto"), image);
    const float line = linePixels("CameraPrincipal", "RotuloAberto", image);
    ASSERT_GT(line, 40.0f);
    const Ink ink = green(image, p, 3.0f * line, 1.5f * line);
    ASSERT_GT(ink.count, 500) << "no green text at " << p.x << ", " << p.y;
    // Capitals stand about five eighths of a line of this face; four H about 2.8 lines wide.
    const Vec2 size = ink.max - ink.min;
    EXPECT_GT(size.y, 0.5f * line);
    EXPECT_LT(size.y, 0.75f * line);
    EXPECT_GT(size.x, 2.4f * line);
    EXPECT_LT(size.x, 3.0f * line);
    EXPECT_NEAR(ink.middle().x, p.x, 0.1f * line);
    EXPECT_NEAR(ink.middle().y, p.y, 0.1f * line);
    // A dark copy just below and right of the glyphs keeps them readable on a bright sky:
    // under the first stem it is darker than the same rows left of the text.
    const int x = static_cast<int>(ink.min.x), y = static_cast<int>(ink.max.y);
    EXPECT_LT(brightness(image, x + 4, y + 1, x + 7, y + 3), 0.6f * brightness(image, x - 10, y + 1, x - 7, y + 3));
}

TEST_F(TextInWorldTest, ABoxBetweenTheCameraAndTheTextHidesIt) {
    const Image probe = shot("probe");
    const Vec2 p = onScreen("CameraPrincipal", at("RotuloAtras"), probe);
    const float line = linePixels("CameraPrincipal", "RotuloAtras", probe);
    EXPECT_EQ(green(shot("behind-wall"), p, 3.0f * line, 1.5f * line).count, 0);
    object(*engine, "Parede").setActive(false);
    EXPECT_GT(green(shot("wall-gone"), p, 3.0f * line, 1.5f * line).count, 300);
}

TEST_F(TextInWorldTest, EachCameraShowsOnlyTheTextsOnItsLayers) {
    const Image image = shot("layers");
    struct Case {
        const char* text;
        const char* camera;
        bool shows;
    };
    // The driving camera leaves layer 8 out; the corner one over it draws layer 8 only.
    for (const Case& c : {Case{"RotuloAberto", "CameraPrincipal", true}, Case{"RotuloAberto", "CameraCanto", false},
                          Case{"RotuloCamada", "CameraPrincipal", false}, Case{"RotuloCamada", "CameraCanto", true}}) {
        const Vec2 p = onScreen(c.camera, at(c.text), image);
        const float line = linePixels(c.camera, c.text, image);
        const int count = green(image, p, 2.0f * line, 1.0f * line).count;
        if (c.shows)
            EXPECT_GT(count, 40) << c.text << " through " << c.camera;
        else
            EXPECT_EQ(count, 0) << c.text << " through " << c.camera;
    }
}

TEST_F(TextInWorldTest, ASignsNameStandsInFrontOfItsOwnBoardFromEverySide) {
    // The name sits at the board's centre: drawn there, the board's face would hide it.
    const Vec3 sign = at("Placa");
    auto& camera = object(*engine, "CameraPrincipal").transform();
    for (float degrees : {0.0f, 40.0f, 90.0f, 140.0f, 180.0f, 250.0f}) {
        const float a = glm::radians(degrees);
        camera.setPosition(sign + Vec3(-std::sin(a), 0.1f, -std::cos(a)) * 9.0f);
        camera.lookAt(sign);
        const Image image = shot("sign");
        const Vec2 p = onScreen("CameraPrincipal", sign, image);
        const float line = linePixels("CameraPrincipal", "Placa", image);
        EXPECT_NEAR(p.x, 640.0f, 2.0f) << degrees;
        EXPECT_GT(green(image, p, 3.0f * line, 1.0f * line).count, 150) << "seen from " << degrees << " degrees";
    }
}

}  // namespace
}  // namespace av::test
