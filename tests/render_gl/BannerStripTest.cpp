// The scenes where the ad banner shows keep its strip at the top free: no widget or panel of
// theirs lies under the banner on the screens players have.
#include <string>
#include <vector>

#include "platform/ui/draw/UiLayout.hpp"
#include "render_gl/GlTestSupport.hpp"

namespace av::test {
namespace {

// The painter's banner: the standard 320 by 50 strip, centred at the top, scaled as the ads are.
UiBox bannerStrip(const Vec2& screen) {
    const float s = canvasScale(screen, {1280.0f, 720.0f}, 0.5f);
    const float w = 320.0f * s, h = 50.0f * s;
    return UiBox{{(screen.x - w) * 0.5f, 0.0f}, {(screen.x + w) * 0.5f, h}};
}

class BannerStripTest : public GlTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BannerStripTest, NothingLiesUnderTheBanner) {
    ASSERT_TRUE(open(shippedScenes(), GetParam()));
    run(3);
    for (const Vec2& screen : {Vec2(1280, 720), Vec2(1920, 1080), Vec2(800, 600), Vec2(1024, 768), Vec2(1600, 720)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        const UiBox strip = bannerStrip(screen);
        for (const UiItem& item : layoutWidgets(engine->world(), screen))
            EXPECT_FALSE(overlap(item.box, strip)) << item.widget->gameObject().name() << " lies under the banner";
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, BannerStripTest, ::testing::Values("Menu", "Garagem", "LojaRoupa"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace av::test
