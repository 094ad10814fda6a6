// Pictures of what the renderer draws, under SDL's offscreen driver: the scene through its
// cameras (viewports, layer masks, depth order), the widgets, 3D text, the quality levels,
// the ad covers, and the shipped menu's balance after a charge.
#include <memory>

#include "platform/ads/LocalAdNetwork.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Polyline.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "render_gl/GlTestSupport.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {

// Loose bounds around the ribbon's pure (1, 0, 1), so a slightly blended sample still counts:
// (0.85, 0.2, 0.85) passes, while white fails on its green.
bool magenta(const Vec3& c) { return c.r > 0.8f && c.g < 0.25f && c.b > 0.8f; }

class SceneShotTest : public GlTest {
protected:
    // The base set-up comes first because open and run build on it. If the scene fails to open,
    // the ASSERT leaves SetUp at once and GoogleTest skips the test body.
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(open(glScenes(), "Cena3D"));
        run(3);
    }

    // A route ribbon the way the GPS draws it: flat, layer 10, on an object turned (90, 0, 0).
    Polyline& ribbon(const std::vector<Vec3>& points) {
        routeMaterial = std::make_unique<Material>("Rota", *Shader::find("Unlit"));
        routeMaterial->setColor({1, 0, 1, 1});
        GameObject& o = engine->world().createObject("Rota");
        o.setLayer(10);
        // With TransformZ alignment the ribbon faces along its object's Z axis. The quarter turn
        // about X makes that axis vertical, so the ribbon lies flat and a camera above sees its
        // full width.
        o.transform().setEulerAngles({90, 0, 0});
        Polyline& line = o.addComponent<Polyline>();
        // Both keys hold 2, so the width is constant and the ribbon reaches 1 unit to each side of
        // its line.
        line.setWidthCurve(Curve{Keyframe{0, 2}, Keyframe{1, 2}});
        line.setMaterial(Ref<Material>(routeMaterial.get()));
        line.setCornerVertices(4);
        line.setCapVertices(4);
        line.setAlignment(PolylineAlignment::TransformZ);
        line.setPoints(points);
        return line;
    }

    // The fixture owns the material, since the line gets only a Ref made from the raw pointer.
    // Call ribbon once per test: a second call replaces this pointer and destroys the material the
    // first ribbon still refers to.
    std::unique_ptr<Material> routeMaterial;
};

TEST_F(SceneShotTest, TheRedBoxIsWhereTheCameraPutsIt) {
    const Image image = shot();
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    EXPECT_GT(colours(image, 0, 0, image.width, image.height), 200u) << "blank picture";
    // One point on the box must be red and two points off it must not be, so a picture that is red
    // all over cannot pass.
    EXPECT_TRUE(reddish(rgb(image, onScreen("CameraPrincipal", {0, 1, -1}, image))));
    EXPECT_FALSE(reddish(rgb(image, onScreen("CameraPrincipal", {-5, 0, -2}, image)))) << "ground";
    EXPECT_FALSE(reddish(rgb(image, onScreen("CameraPrincipal", {3, 1, -1}, image)))) << "beside the box";
    // The sky is the camera's background colour (#8cb8e6).
    const Vec3 sky = rgb(image, {20, 20});
    // The distance spans all three channels: 0.03 allows one channel to be off by about 7 steps of
    // 255 if the others match.
    EXPECT_LT(glm::distance(sky, Vec3(0x8c, 0xb8, 0xe6) / 255.0f), 0.03f);
}

TEST_F(SceneShotTest, ATextureShowsItsStripesOnTheMesh) {
    const Image image = shot();
    // Four bands, blue and yellow in turn, down the sign's face.
    int blue = 0, yellow = 0;
    // About 27 samples climb the face. Hits are counted rather than matched to heights, so samples
    // on a band's edge may miss. No colour can pass both tests (blue needs b above 0.7, yellow b
    // below 0.3), so a sign of one flat colour leaves a count at 0.
    for (float y = 0.2f; y <= 2.8f; y += 0.1f) {
        const Vec3 c = rgb(image, onScreen("CameraPrincipal", {-4.5f, y, 0.89f}, image));
        if (c.b > 0.7f && c.r < 0.3f) ++blue;
        if (c.r > 0.8f && c.g > 0.7f && c.b < 0.3f) ++yellow;
    }
    EXPECT_GT(blue, 5);
    EXPECT_GT(yellow, 5);
}

TEST_F(SceneShotTest, TheMapCameraDrawsItsLayerInItsCornerOverTheDrivingView) {
    ribbon({{-8, 0.05f, 0}, {8, 0.05f, 0}});
    const Image image = shot();
    // In the corner: the ribbon over the map's own background, and no box (layer 0).
    EXPECT_TRUE(magenta(rgb(image, onScreen("CameraMapa", {0, 0.05f, 0}, image))));
    // Still on the ribbon: x = 6 is within its -8 to 8, and z = 0.8 is within the half-width of 1.
    // This checks the width as well as the line.
    EXPECT_TRUE(magenta(rgb(image, onScreen("CameraMapa", {6, 0.05f, 0.8f}, image))));
    const Vec3 mapGround = rgb(image, onScreen("CameraMapa", {0, 0, 6}, image));
    EXPECT_LT(glm::distance(mapGround, Vec3(0x20, 0x30, 0x20) / 255.0f), 0.03f);
    // The driving camera leaves layer 10 out: where the ribbon lies, it shows ground.
    const Vec3 road = rgb(image, onScreen("CameraPrincipal", {-5, 0.05f, 0}, image));
    // x = -5 is within the ribbon's length, so this pixel would turn magenta if the driving camera
    // drew layer 10.
    EXPECT_FALSE(magenta(road));
}

TEST_F(SceneShotTest, ButtonsShowTheirLabelsAndLockedOnesLookLocked) {
    int pressed = 0, lockedPressed = 0;
    component<Button>(*engine, "BotaoAcelerar").addListener([&] { ++pressed; });
    component<Button>(*engine, "BotaoBloqueado").addListener([&] { ++lockedPressed; });
    const Image image = shot();
    // Laid out at the picture's own size, so the boxes can be used as pixel positions. The list
    // needs a name because open and locked point into it.
    const auto items = layoutWidgets(engine->world(), {1280, 720});
    const UiBox* open = nullptr;
    const UiBox* locked = nullptr;
    for (const auto& item : items) {
        if (item.widget == &component<Button>(*engine, "BotaoAcelerar")) open = &item.box;
        if (item.widget == &component<Button>(*engine, "BotaoBloqueado")) locked = &item.box;
    }
    ASSERT_TRUE(open && locked);
    // The label: white glyphs on the button's blue.
    int white = 0;
    for (int y = static_cast<int>(open->min.y); y < open->max.y; ++y)
        for (int x = static_cast<int>(open->min.x); x < open->max.x; ++x)
            if (Vec3 c = Vec3(image.pixel(x, y)); c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
    EXPECT_GT(white, 100);
    // Sampled 8 pixels in from the left edge, to read the button's face rather than the caption.
    const Vec3 blue = rgb(image, {open->min.x + 8, (open->min.y + open->max.y) / 2});
    const Vec3 dim = rgb(image, {locked->min.x + 8, (locked->min.y + locked->max.y) / 2});
    EXPECT_GT(blue.b - blue.r, 0.45f);
    // Blue minus red measures how strong the colour is. If the open button gives 0.6, the locked
    // one must stay below 0.45.
    EXPECT_LT(dim.b - dim.r, blue.b - blue.r - 0.15f) << "a locked button is drawn paler";

    // A click on each: only the open one presses.
    for (const UiBox* box : {open, locked}) {
        click((box->min.x + box->max.x) / 2, (box->min.y + box->max.y) / 2);
        run(4);
    }
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(lockedPressed, 0);
}

TEST_F(SceneShotTest, SlidersFollowAClickAndTellTheirListeners) {
    Slider& volume = component<Slider>(*engine, "SliderVolume");
    Slider& locked = component<Slider>(*engine, "SliderMarcha");
    std::vector<float> heard;
    volume.addListener([&](float v) { heard.push_back(v); });
    // The boxes are copied because the layout list is a temporary that ends with the loop.
    UiBox volumeBox, lockedBox;
    for (const auto& item : layoutWidgets(engine->world(), {1280, 720})) {
        if (item.widget == &volume) volumeBox = item.box;
        if (item.widget == &locked) lockedBox = item.box;
    }
    // Gives the point at a fraction of the box's width, at mid-height: for a box from x = 100 to
    // 300, 0.97 gives 294.
    auto at = [](const UiBox& b, float fraction) {
        return Vec2(b.min.x + (b.max.x - b.min.x) * fraction, (b.min.y + b.max.y) / 2);
    };
    const Vec2 far = at(volumeBox, 0.97f);
    click(far.x, far.y);
    run(4);
    EXPECT_GT(volume.value(), 0.9f);
    // Guards the back() below, which must not be called on an empty vector.
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), volume.value());
    const Vec2 lockedFar = at(lockedBox, 0.97f);
    click(lockedFar.x, lockedFar.y);
    run(4);
    EXPECT_EQ(locked.value(), 1.0f);
}

TEST_F(SceneShotTest, ThreeDimensionalTextFollowsItsObject) {
    const Image before = shot("with-text");
    // Emptying the text is the sole change made between the two pictures, so the pixels that
    // differ show where the text was drawn.
    component<TextMesh>(*engine, "RotuloCaixa").text = "";
    const Image after = shot("without-text");
    const Vec2 at = onScreen("CameraPrincipal", {0, 2.6f, 0}, before);
    // The corner of a 160 by 50 window centred on the label's projected point.
    const int x0 = static_cast<int>(at.x) - 80, y0 = static_cast<int>(at.y) - 25;
    EXPECT_GT(changed(before, after, x0, y0, x0 + 160, y0 + 50), 150);
    // Nothing else moved.
    EXPECT_EQ(changed(before, after, 0, 0, 1280, y0 - 5), 0);
}

TEST_F(SceneShotTest, EveryQualityLevelDrawsAndShadowsComeAtThree) {
    // One entry per level, 0 to 5. The comparisons wait until the loop has filled them all.
    float shade[6] = {};
    for (int level = 0; level <= 5; ++level) {
        engine->application().setQualityLevel(level);
        const Image image = shot("level" + std::to_string(level));
        ASSERT_EQ(image.width, 1280) << level;
        EXPECT_TRUE(reddish(rgb(image, onScreen("CameraPrincipal", {0, 1, -1}, image)))) << "level " << level;
        EXPECT_GT(colours(image, 0, 0, image.width, image.height), 200u) << "level " << level;
        // The ground behind the box on the side away from the sun.
        const Vec2 p = onScreen("CameraPrincipal", {-1.5f, 0, 1.0f}, image);
        // A 5 by 5 block around the point, so that a single odd pixel does not decide the result.
        shade[level] = brightness(image, static_cast<int>(p.x) - 2, static_cast<int>(p.y) - 2, static_cast<int>(p.x) + 3,
                                  static_cast<int>(p.y) + 3);
    }
    for (int level : {0, 1, 2}) EXPECT_NEAR(shade[level], shade[0], 0.03f) << "level " << level << " has no shadows";
    // Level 2 is the unshadowed reference: if it reads 0.6, levels 3 to 5 must read below 0.5.
    for (int level : {3, 4, 5}) EXPECT_LT(shade[level], shade[2] - 0.1f) << "level " << level << " draws the shadow";
}

TEST_F(SceneShotTest, F12WritesAPictureToThePicturesFolder) {
    key(SDLK_F12, true);
    key(SDLK_F12, false);
    run(3);
    int pngs = 0;
    // rfind from position 0 can match only at the start of the name, so this counts PNGs whose
    // names begin with "avenida-".
    for (const auto& entry : fs::directory_iterator(pictures.path()))
        if (entry.path().extension() == ".png" && entry.path().filename().string().rfind("avenida-", 0) == 0) ++pngs;
    EXPECT_EQ(pngs, 1);
    EXPECT_EQ(logLinesWith(*engine, "Screenshot saved").size(), 1u);
}

TEST_F(SceneShotTest, AdsCoverTheScreenWithACountdownAndClose) {
    // Casting to a reference throws std::bad_cast if the engine runs another ad network, so the
    // test fails here instead of going on with a wrong object.
    auto& ads = dynamic_cast<LocalAdNetwork&>(AdNetwork::of(*engine));
    // The load delay is short enough for the run(12) below, and the long show length keeps the
    // countdown from ending before the close click.
    ads.setLoadDelay(0.1);
    ads.setShowLength(30.0);
    ads.initialize("ca-app-pub-3940256099942544~3347511713");
    BannerView banner(ads, "ca-app-pub-3940256099942544/6300978111", AdSize::Banner, AdPosition::Top);
    banner.loadAd({});
    InterstitialAd interstitial(ads, "ca-app-pub-3940256099942544/1033173712");
    interstitial.loadAd({});
    run(12);
    ASSERT_TRUE(banner.visible());
    ASSERT_TRUE(interstitial.isLoaded());

    const Image withBanner = shot("banner");
    EXPECT_GT(brightness(withBanner, 640 - 150, 2, 640 + 150, 45), 0.9f) << "the strip at the top";

    interstitial.show();
    run(2);
    const Image covered = shot("cover");
    // An average over everything from row 300 down. The title, bar and countdown may fall partly
    // inside, so the bound is 0.15 rather than black.
    EXPECT_LT(brightness(covered, 0, 300, 1280, 720), 0.15f) << "the cover hides the game";
    EXPECT_FALSE(reddish(rgb(covered, onScreen("CameraPrincipal", {0, 1, -1}, covered))));
    EXPECT_GT(colours(covered, 300, 250, 980, 470), 10u) << "title, bar and countdown";

    // The close control sits in the top-right corner.
    click(1280 - 70, 36);
    run(4);
    EXPECT_FALSE(ads.cover().has_value());
    // The earlier picture serves only to project the point; the sizes match, so the pixel is the
    // same in the new one.
    EXPECT_TRUE(reddish(rgb(shot("after"), onScreen("CameraPrincipal", {0, 1, -1}, covered))));
}

// --- The shipped menu ---

class MenuShotTest : public GlTest {};

// A click on the day's bonus: the balance label changes and a notice says what was paid.
TEST_F(MenuShotTest, TheBalanceAndANoticeChangeAfterAClickedBonus) {
    ASSERT_TRUE(open(shippedScenes(), "Menu"));
    run(5);
    const auto items = layoutWidgets(engine->world(), {1280, 720});
    const UiBox* balance = nullptr;
    const UiBox* bonus = nullptr;
    const UiBox* notices = nullptr;
    for (const auto& item : items) {
        if (item.kind == WidgetKind::Label && &item.widget->gameObject() == &object(*engine, "Saldo")) balance = &item.box;
        if (item.kind == WidgetKind::Label && &item.widget->gameObject() == &object(*engine, "Avisos")) notices = &item.box;
        // The button is found by the call it makes, so a new caption does not matter. The kind is
        // tested first, which is what makes the cast to Button valid.
        if (item.kind == WidgetKind::Button && static_cast<Button*>(item.widget)->calls("bonusdiario", "receber"))
            bonus = &item.box;
    }
    ASSERT_TRUE(balance && bonus && notices);
    const Image before = shot("before");
    EXPECT_GT(colours(before, balance->min.x, balance->min.y, balance->max.x, balance->max.y), 5u) << "the balance is drawn";
    // Result is static and may hold any balance by now, so the test keeps the amount before the
    // click and checks the difference.
    const float money = DataGame::Result;

    click((bonus->min.x + bonus->max.x) / 2, (bonus->min.y + bonus->max.y) / 2);
    run(5);
    EXPECT_EQ(DataGame::Result, money + 35000.0f) << "the click paid the day's bonus";
    const Image after = shot("after");
    EXPECT_GT(changed(before, after, balance->min.x, balance->min.y, balance->max.x, balance->max.y), 20);
    EXPECT_GT(changed(before, after, notices->min.x, notices->min.y, notices->max.x, notices->max.y), 200)
        << "the notice is on screen";
    run(60 * 4);
    const Image later = shot("later");
    // Compared with the picture from before the click, so the notice area must be back as it was.
    // The balance is left out because it keeps its new amount.
    EXPECT_LT(changed(before, later, notices->min.x, notices->min.y, notices->max.x, notices->max.y), 20)
        << "and fades away";
}

}  // namespace
}  // namespace av::test
