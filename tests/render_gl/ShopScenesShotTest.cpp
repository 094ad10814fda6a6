// Pictures of the shipped garage, clothes shop and GPS demo, windowed: each draws a picture
// through its own camera, its widgets keep clear of each other at the usual screen shapes,
// and what the player chooses shows where the camera puts it (the car shown after "Próximo",
// the glasses after the Óculos toggle, the route ribbon after the Posto button).
#include <string>
#include <vector>

#include "navigation/RouteDrawer.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "platform/render/Polyline.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "render_gl/GlTestSupport.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {

bool bluish(const Vec3& c) { return c.b > 0.5f && c.b > c.r + 0.3f && c.b > c.g + 0.15f; }
bool golden(const Vec3& c) { return c.r > 0.5f && c.r > c.g + 0.1f && c.g > c.b + 0.2f; }
// The GPS ribbon's #1e90ff, unlit.
bool ribbonBlue(const Vec3& c) { return c.b > 0.85f && c.r < 0.35f && c.g > 0.4f && c.g < 0.75f; }

std::string describe(const UiItem& item) {
    return item.widget->gameObject().name() + " [" + std::to_string(int(item.box.min.x)) + "," +
           std::to_string(int(item.box.min.y)) + " - " + std::to_string(int(item.box.max.x)) + "," +
           std::to_string(int(item.box.max.y)) + "]";
}

class ShopShotTest : public GlTest {
protected:
    // The box of the first visible button for which `pick` says yes.
    template <class Pick>
    UiBox buttonBox(Pick pick) {
        for (const auto& item : layoutWidgets(engine->world(), {1280, 720}))
            if (item.kind == WidgetKind::Button && pick(item)) return item.box;
        ADD_FAILURE() << "no such button on screen";
        return {};
    }
    void press(const UiBox& box) {
        click((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2);
        run(4);
    }
    // A point of an object's own space, in the world.
    Vec3 world(const std::string& objectName, const Vec3& local) {
        return Vec3(object(*engine, objectName).transform().localToWorld() * Vec4(local, 1.0f));
    }
};

// --- Every scene: a picture, and widgets that keep clear of each other ---

struct SceneCase {
    const char* scene;
    const char* camera;
    bool bannerStrip;  // the ad banner takes the top of the screen
};

const SceneCase kScenes[] = {
    {"Garagem", "CameraGaragem", true},
    {"LojaRoupa", "CameraLoja", false},
    {"GPSDemo", "CameraMinimapa", false},
};

class ShopSceneLayout : public ShopShotTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(ShopSceneLayout, DrawsThroughItsCameraAndNothingOverlaps) {
    const SceneCase& c = GetParam();
    ASSERT_TRUE(open(shippedScenes(), c.scene));
    run(5);
    const Image image = shot(c.scene);
    ASSERT_EQ(image.width, 1280);
    EXPECT_GT(colours(image, 0, 0, image.width, image.height), 200u) << "blank picture";

    for (const Vec2 screen : {Vec2(1280, 720), Vec2(1920, 1080), Vec2(1600, 720)}) {
        const std::string at = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        std::vector<UiItem> shown;
        for (const auto& item : layoutWidgets(engine->world(), screen))
            if (item.kind == WidgetKind::Button ||
                (item.kind == WidgetKind::Label && !static_cast<const Text*>(item.widget)->text.empty()))
                shown.push_back(item);
        ASSERT_GE(shown.size(), 4u) << at;
        const float scale = shown.front().scale;
        for (size_t i = 0; i < shown.size(); ++i) {
            const UiBox& b = shown[i].box;
            EXPECT_TRUE(b.min.x >= 0 && b.min.y >= 0 && b.max.x <= screen.x && b.max.y <= screen.y)
                << describe(shown[i]) << " leaves the screen at " << at;
            if (c.bannerStrip) EXPECT_GE(b.min.y, 60 * scale - 0.5f) << describe(shown[i]) << " under the banner at " << at;
            for (size_t k = i + 1; k < shown.size(); ++k)
                EXPECT_FALSE(overlap(b, shown[k].box)) << describe(shown[i]) << " and " << describe(shown[k]) << " at " << at;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, ShopSceneLayout, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.scene); });

// --- The garage: the car shown is the one on the turntable ---

class GarageShotTest : public ShopShotTest {
protected:
    // The top of the car's bonnet, in front of its cabin.
    Vec3 bonnet(int car) {
        const std::string body = "Carroceria";
        GameObject* part = nullptr;
        for (GameObject* child : object(*engine, "Carro" + std::to_string(car)).children())
            if (child->name() == body) part = child;
        EXPECT_NE(part, nullptr);
        if (!part) return Vec3(0);
        const Vec3 size = part->getComponent<MeshShape>()->size;
        return Vec3(part->transform().localToWorld() * Vec4(0, size.y / 2, size.z / 2 - 0.4f, 1));
    }
};

TEST_F(GarageShotTest, TheCarShownIsOnTheTurntableAndProximoBringsTheNext) {
    ASSERT_TRUE(open(shippedScenes(), "Garagem"));
    run(5);
    const Image first = shot("carro1");
    const Vec2 at1 = onScreen("CameraGaragem", bonnet(1), first);
    const Vec3 red = rgb(first, at1);
    EXPECT_TRUE(reddish(red)) << "car 1 is red: " << red.r << " " << red.g << " " << red.b;
    // Beside the car: the showroom, not the paint.
    EXPECT_FALSE(reddish(rgb(first, onScreen("CameraGaragem", world("Vitrine", {3.6f, 0.2f, 0}), first))));

    press(buttonBox([](const UiItem& i) { return static_cast<Button*>(i.widget)->calls("SelectionCar", "Proximo"); }));
    EXPECT_EQ(DataGame::SelectionIndexCar, 1);
    const Image second = shot("carro2");
    const Vec3 blue = rgb(second, onScreen("CameraGaragem", bonnet(2), second));
    EXPECT_TRUE(bluish(blue)) << "car 2 is blue: " << blue.r << " " << blue.g << " " << blue.b;
    EXPECT_FALSE(reddish(rgb(second, at1))) << "car 1 left the turntable";
    // Car 2 is not owned yet: its card offers the video, not the start.
    buttonBox([](const UiItem& i) { return static_cast<Button*>(i.widget)->calls("SelectionCar", "comprarveiculos"); });
    for (const auto& item : layoutWidgets(engine->world(), {1280, 720}))
        if (item.kind == WidgetKind::Button)
            EXPECT_FALSE(static_cast<Button*>(item.widget)->calls("SelectionCar", "iniciarjogo")) << describe(item);
}

// The buttons beside the turntable ("Próximo >" among them) keep off the car shown, on a wide
// screen and on a 4:3 one, where the car takes more of the width.
TEST_F(GarageShotTest, TheButtonsKeepOffTheCarShown) {
    ASSERT_TRUE(open(shippedScenes(), "Garagem"));
    run(5);
    for (const Vec2 screen : {Vec2(1280, 720), Vec2(800, 600)}) {
        const std::string at = std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y));
        SDL_SetWindowSize(loop->window().handle(), int(screen.x), int(screen.y));
        run(2);
        const UiBox car = drawnBox(object(*engine, "Carro1"));
        ASSERT_LT(car.min.x, car.max.x) << "the car is drawn at " << at;
        for (const auto& item : layoutWidgets(engine->world(), screen))
            if (item.kind == WidgetKind::Button) EXPECT_FALSE(overlap(item.box, car)) << describe(item) << " over the car at " << at;
    }
}

// --- The clothes shop: the glasses come off the character's face ---

TEST_F(ShopShotTest, TheOculosToggleTakesTheGlassesOffTheFace) {
    ASSERT_TRUE(open(shippedScenes(), "LojaRoupa"));
    run(5);
    const Image with = shot("com-oculos");
    const Vec2 lens = onScreen("CameraLoja", world("LenteEsquerdaP", {0, 0, 0}), with);
    const Vec2 frame = onScreen("CameraLoja", world("ArmacaoP", {0.07f, 0.004f, 0}), with);
    const Vec2 shirt = onScreen("CameraLoja", world("CamisaPersonagem", {0, 0, 0}), with);
    const Vec3 dark = rgb(with, lens);
    EXPECT_LT(dark.r + dark.g + dark.b, 0.5f) << "dark lenses on the face";
    const Vec3 gold = rgb(with, frame);
    EXPECT_TRUE(golden(gold)) << "the gold frame over them: " << gold.r << " " << gold.g << " " << gold.b << " at " << frame.x << "," << frame.y;

    press(buttonBox([](const UiItem& i) { return i.widget->gameObject().name() == "BotaoOculos"; }));
    EXPECT_FALSE(object(*engine, "Oculos").activeSelf());
    const Image without = shot("sem-oculos");
    const int x = static_cast<int>(lens.x), y = static_cast<int>(lens.y);
    EXPECT_GT(changed(with, without, x - 6, y - 4, x + 6, y + 4), 30) << "the lens is gone";
    EXPECT_FALSE(golden(rgb(without, frame))) << "the frame is gone";
    const int sx = static_cast<int>(shirt.x), sy = static_cast<int>(shirt.y);
    EXPECT_EQ(changed(with, without, sx - 20, sy - 20, sx + 20, sy + 20), 0) << "the shirt stays";
}

// A face at the shop's camera: two dark eyes in skin, below the hair, on the character and on
// the mannequin in the window.
TEST_F(ShopShotTest, TheCharactersFaceShowsItsEyesAtTheShopsCamera) {
    ASSERT_TRUE(open(shippedScenes(), "LojaRoupa"));
    object(*engine, "Oculos").setActive(false);
    run(5);
    const Image picture = shot("rosto");
    auto skin = [](const Vec3& c) { return c.r > 0.35f && c.r > c.g && c.g > c.b; };
    for (const char* eye : {"OlhoEsquerdoP", "OlhoDireitoP"}) {
        const Vec3 dark = rgb(picture, onScreen("CameraLoja", world(eye, {0, 0, 0.01f}), picture));
        EXPECT_LT(dark.r + dark.g + dark.b, 0.45f) << eye << ": " << dark.r << " " << dark.g << " " << dark.b;
    }
    const Vec3 cheek = rgb(picture, onScreen("CameraLoja", world("CabecaPersonagem", {0.06f, -0.05f, 0.13f}), picture));
    EXPECT_TRUE(skin(cheek)) << "the cheek: " << cheek.r << " " << cheek.g << " " << cheek.b;
    const Vec3 between = rgb(picture, onScreen("CameraLoja", world("CabecaPersonagem", {0.0f, 0.0f, 0.14f}), picture));
    EXPECT_TRUE(skin(between)) << "between the eyes: " << between.r << " " << between.g << " " << between.b;
    // The mannequin's eyes read against its plastic head too.
    const Vec3 plastic = rgb(picture, onScreen("CameraLoja", world("CabecaManequim", {0.0f, -0.05f, 0.13f}), picture));
    const Vec3 eye = rgb(picture, onScreen("CameraLoja", world("OlhoEsquerdoM", {0, 0, 0.01f}), picture));
    EXPECT_GT((plastic.r + plastic.g + plastic.b) - (eye.r + eye.g + eye.b), 0.6f);
}

// --- The GPS demo: the ribbon follows the route once a destination is chosen ---

TEST_F(ShopShotTest, TheRouteRibbonShowsOnTheMapOnlyAfterPosto) {
    ASSERT_TRUE(open(shippedScenes(), "GPSDemo"));
    run(10);  // well before the demo starts guidance by itself
    const Image before = shot("sem-rota");
    press(buttonBox([](const UiItem& i) { return buttonCaption(i) == "Posto"; }));
    const Image after = shot("rota-posto");

    const Polyline* route = engine->world().findFirstComponent<RouteDrawer>()->routeLine();
    ASSERT_NE(route, nullptr);
    ASSERT_GE(route->pointCount(), 3u);
    EXPECT_EQ(route->points().back(), Vec3(0, 0, 160)) << "the corner by the fuel station";
    int blueAfter = 0, blueBefore = 0, samples = 0;
    for (size_t i = 0; i + 1 < route->pointCount(); ++i) {
        const Vec3 mid = (route->point(i) + route->point(i + 1)) * 0.5f;
        const Vec2 at = onScreen("CameraMinimapa", mid, after);
        ++samples;
        blueAfter += ribbonBlue(rgb(after, at));
        blueBefore += ribbonBlue(rgb(before, at));
    }
    EXPECT_EQ(blueAfter, samples) << "the ribbon lies along the whole route";
    EXPECT_EQ(blueBefore, 0) << "no ribbon before a destination";
}

}  // namespace
}  // namespace av::test
