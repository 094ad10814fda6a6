// The game's window: it opens at a size that fits the display's usable area, and the next start
// opens it as the player left it (size and full screen, in the settings).
#include "platform/window/Window.hpp"
#include "platform/window/WindowedGame.hpp"
#include "render_gl/GlTestSupport.hpp"

namespace av::test {
namespace {

TEST(WindowFit, TheWantedShapeShrinksToTheUsableAreaAndNeverGrows) {
    const struct {
        Size2 wanted, usable, expected;
    } cases[] = {
        {{1280, 720}, {1920, 1040}, {1280, 720}},  // room enough: as wanted
        {{1280, 720}, {800, 600}, {784, 441}},     // an 800 x 600 screen: 16:9 inside its frame
        {{1280, 720}, {1024, 768}, {1008, 567}},
        {{1920, 1080}, {1366, 728}, {1208, 680}},  // a laptop with a panel: the height decides
        {{1280, 720}, {0, 0}, {1280, 720}},         // no display known: as wanted
        {{0, 0}, {1920, 1080}, {1280, 720}},        // nothing stored: the game's own size
        {{1280, 720}, {200, 150}, {320, 240}},      // never smaller than a usable window
    };
    for (const auto& c : cases) {
        const Size2 got = fitWindow(c.wanted, c.usable);
        EXPECT_EQ(got.width, c.expected.width) << c.wanted.width << "x" << c.wanted.height << " in " << c.usable.width;
        EXPECT_EQ(got.height, c.expected.height) << c.wanted.width << "x" << c.wanted.height << " in " << c.usable.width;
    }
}

class WindowMemoryTest : public GlTest {};

TEST_F(WindowMemoryTest, SizeAndFullScreenAreKeptForTheNextStart) {
    ASSERT_TRUE(open(shippedScenes(), "Menu"));
    run(3);
    SDL_SetWindowSize(loop->window().handle(), 900, 600);
    run(3);
    EXPECT_EQ(engine->store().getInt("JanelaLargura"), 900);
    EXPECT_EQ(engine->store().getInt("JanelaAltura"), 600);
    WindowSettings next = rememberedWindow(*engine);
    EXPECT_EQ(next.width, 900);
    EXPECT_EQ(next.height, 600);
    EXPECT_FALSE(next.fullScreen);

    key(SDLK_F11, true);
    key(SDLK_F11, false);
    run(3);
    ASSERT_TRUE(loop->window().fullScreen());
    EXPECT_EQ(engine->store().getInt("TelaCheia"), 1);
    EXPECT_EQ(engine->store().getInt("JanelaLargura"), 900) << "the windowed size is kept under the full screen";
    EXPECT_TRUE(rememberedWindow(*engine).fullScreen);
    key(SDLK_F11, true);
    key(SDLK_F11, false);
    run(3);
    EXPECT_EQ(engine->store().getInt("TelaCheia"), 0);
}

}  // namespace
}  // namespace av::test
