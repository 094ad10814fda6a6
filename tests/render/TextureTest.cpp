// Textures made from small descriptions, and PNG files under assets/.
#include <stb_image_write.h>

#include "RenderTestSupport.hpp"
#include "platform/render/TextureAsset.hpp"

namespace av::test {
namespace {

// Checks the pixels that makeImage() paints from a description, then how a Texture renews its
// image, and last the textures a scene asks for by pattern or by PNG file. The pattern cases form
// a table: each has a small description and a few pixels whose colours can be worked out by hand.
// These colours are shared by all the tests here.
const Vec4 kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1), kWhite(1, 1, 1, 1), kBlack(0, 0, 0, 1), kGreen(0, 1, 0, 1);

struct Sample {
    int x, y;
    Vec4 colour;
};
struct PatternCase {
    const char* what;
    TextureDescription description;
    std::vector<Sample> samples;
};

// count is the number of stripes, or of check cells along a side, not their size in pixels. Solid
// and gradient cases leave it at its default.
TextureDescription describe(TexturePattern p, std::vector<Vec4> colours, int w, int h, int count = 8,
                            TextureAxis axis = TextureAxis::Y) {
    TextureDescription d;
    d.pattern = p;
    d.colors = std::move(colours);
    d.width = w;
    d.height = h;
    d.count = count;
    d.axis = axis;
    return d;
}

TEST(TexturePatternTest, EachPatternPaintsWhereItSays) {
    // Halfway from black to white is 127.5 of 255, which is stored as 128, so the expected value
    // is about 0.502 and not 0.5.
    const Vec4 grey(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1);
    // Eight rows in 4 stripes make stripes of 2 rows: row 4 is in stripe 2, red again, and row 7
    // in stripe 3, blue. Checks of 4 pixels with count 2 have cells of 2: pixel 0,3 is in cell
    // 0,1, an odd sum and so black, while 3,3 is in cell 1,1, an even sum and so white. With no
    // colours given, stripes fall back to white and black.
    const PatternCase cases[] = {
        {"solid", describe(TexturePattern::Solid, {kRed}, 4, 4), {{0, 0, kRed}, {3, 3, kRed}}},
        {"stripes along y", describe(TexturePattern::Stripes, {kRed, kBlue}, 2, 8, 4),
         {{0, 0, kRed}, {1, 1, kRed}, {0, 2, kBlue}, {1, 4, kRed}, {0, 7, kBlue}}},
        {"stripes along x", describe(TexturePattern::Stripes, {kRed, kBlue, kGreen}, 6, 2, 3, TextureAxis::X),
         {{0, 1, kRed}, {2, 0, kBlue}, {5, 1, kGreen}}},
        {"checks", describe(TexturePattern::Checks, {kWhite, kBlack}, 4, 4, 2),
         {{0, 0, kWhite}, {1, 1, kWhite}, {2, 0, kBlack}, {0, 3, kBlack}, {3, 3, kWhite}}},
        {"gradient of two", describe(TexturePattern::Gradient, {kBlack, kWhite}, 1, 3),
         {{0, 0, kBlack}, {0, 1, grey}, {0, 2, kWhite}}},
        {"gradient through a middle colour", describe(TexturePattern::Gradient, {kRed, kGreen, kBlue}, 5, 1, 8, TextureAxis::X),
         {{0, 0, kRed}, {2, 0, kGreen}, {4, 0, kBlue}}},
        {"stripes without colours", describe(TexturePattern::Stripes, {}, 1, 2, 2), {{0, 0, kWhite}, {0, 1, kBlack}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Image image = makeImage(c.description);
        // The sizes are fatal checks because pixel() throws outside the image, which would hide
        // the real cause.
        ASSERT_EQ(image.width, c.description.width);
        ASSERT_EQ(image.height, c.description.height);
        for (const auto& s : c.samples) {
            SCOPED_TRACE("pixel " + std::to_string(s.x) + "," + std::to_string(s.y));
            EXPECT_EQ(image.pixel(s.x, s.y), s.colour);
        }
    }
}

TEST(TexturePatternTest, TheImageIsMadeWhenFirstAskedForAndAgainAfterANewDescription) {
    Texture t("Listras");
    t.describe(describe(TexturePattern::Solid, {kRed}, 2, 2));
    const uint64_t before = t.revision();
    EXPECT_EQ(t.image().pixel(1, 1), kRed);
    // A different size as well as a new colour: column 2 does not exist in the old 2 by 2 image,
    // so a stale one could not pass.
    t.describe(describe(TexturePattern::Solid, {kBlue}, 3, 1));
    EXPECT_GT(t.revision(), before);
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.image().pixel(2, 0), kBlue);
    EXPECT_THROW(t.image().pixel(3, 0), std::out_of_range);
}

using TextureSceneTest = RenderTest;

TEST_F(TextureSceneTest, ASceneDescribesATexture) {
    loadOrFail(R"({"name": "Xadrez", "components": [{"type": "Texture", "pattern": "checks",
                   "colors": ["#ff0000", "#0000ff"], "count": 2, "width": 8, "height": 8}]})");
    const Texture& t = component<TextureAsset>("Xadrez").texture();
    EXPECT_EQ(t.name(), "Xadrez");
    EXPECT_EQ(t.width(), 8);
    EXPECT_EQ(t.image().pixel(0, 0), kRed);
    // Two cells over 8 pixels are 4 wide, so x = 4 is the first pixel of the second cell.
    EXPECT_EQ(t.image().pixel(4, 0), kBlue);
}

TEST_F(TextureSceneTest, APngUnderAssetsIsRead) {
    // Two by two: red, green / blue, half-transparent white.
    const unsigned char pixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    // The file has to exist before the scene is loaded, because an unreadable texture file fails
    // the load.
    fs::create_directories(folder.assets() / "roupas");
    // The final 8 is the length of a row in bytes, 2 pixels of 4 channels. The function returns 0
    // on failure.
    ASSERT_NE(stbi_write_png((folder.assets() / "roupas" / "camisa.png").c_str(), 2, 2, 4, pixels, 8), 0);
    loadOrFail(R"({"name": "Camisa", "components": [{"type": "Texture", "file": "roupas/camisa.png", "width": 16}]})");
    const Texture& t = component<TextureAsset>("Camisa").texture();
    EXPECT_TRUE(t.fromFile());
    EXPECT_EQ(t.width(), 2) << "a file keeps its own size";
    EXPECT_EQ(t.image().pixel(1, 0), kGreen);
    // Blue is the first pixel of the second row written, so y counts down from the top row of the
    // file.
    EXPECT_EQ(t.image().pixel(0, 1), kBlue);
    EXPECT_NEAR(t.image().pixel(1, 1).a, 128 / 255.0f, 1e-6);
}

}  // namespace
}  // namespace av::test
