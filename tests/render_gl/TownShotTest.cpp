// The shipped town in a window: the driving screen's controls stay apart with every menu the
// toolbar opens, the minimap shows the GPS route once guidance starts (and the driving view
// never does), and the landmarks stand where the driving camera puts them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Notice.hpp"
#include "platform/ui/Button.hpp"
#include "navigation/Autopilot.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "platform/ui/draw/UiRect.hpp"
#include "render_gl/GlTestSupport.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {

// The route ribbon's unlit colour (#ff30e0), which nothing else in the town has.
bool routeColour(const Vec3& c) { return c.r > 0.85f && c.g < 0.35f && c.b > 0.7f; }

int routePixels(const Image& image, const PixelRect& r) {
    int n = 0;
    // PixelRect counts from the bottom, the picture from the top.
    for (int y = image.height - r.y - r.height; y < image.height - r.y; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (routeColour(Vec3(image.pixel(x, y)))) ++n;
    return n;
}

// 16:9, its double, a phone's 20:9 and the two 4:3 ones, where the minimap (a fixed fraction of
// the width) comes nearest the middle.
const std::vector<Vec2> kScreens = {{1280, 720}, {1920, 1080}, {1600, 720}, {800, 600}, {1024, 768}};

class TownShotTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(open(shippedScenes(), "Cidade"));
        run(20);  // well inside the 2 s before the job's own guidance starts
    }

    // The picture, also kept in $AVENIDA_KEEP_SHOTS when that is set (to look at by hand).
    Image shot(const std::string& name) {
        Image image = GlTest::shot(name);
        if (const char* keep = std::getenv("AVENIDA_KEEP_SHOTS")) {
            std::error_code ec;
            fs::create_directories(keep, ec);
            fs::copy_file(pictures.path() / (name + ".png"), fs::path(keep) / (name + ".png"),
                          fs::copy_options::overwrite_existing, ec);
        }
        return image;
    }
    void resize(int width, int height) {
        SDL_SetWindowSize(loop->window().handle(), width, height);
        run(2);
    }

    Button& button(const std::string& name) { return component<Button>(*engine, name); }
    void press(const std::string& name) {
        ASSERT_TRUE(button(name).pressable()) << name;
        engine->queuePress(button(name));
        run(2);
    }
    const Camera& mapCamera() { return component<Camera>(*engine, "CameraMapa"); }
    CarController& drive() { return *CarInUse::current(*engine); }

    // The GPS autopilot to the end of the route, then the brake, as a player stops there.
    bool autopilot(float seconds) {
        Autopilot pilot(*engine, drive());
        std::string why;
        if (!pilot.start(why)) return ADD_FAILURE() << why, false;
        int i = 0;
        for (; i < seconds * 60 && pilot.steer(); ++i) run(1);
        pilot.stop();
        if (i >= seconds * 60) return ADD_FAILURE() << "the route was not driven: " << pilot.progress(), false;
        drive().hold(-1.0f, 0.0f);
        for (int k = 0; k < 120 && drive().speedKmh() > 1.0f; ++k) run(1);
        drive().release();
        run(30);
        return true;
    }
    // The car parked in the workshop's yard, where its bays are shown.
    void atTheWorkshop() {
        drive().getComponent<Rigidbody>()->moveTo(object(*engine, "CuboOficina").transform().position() * Vec3(1, 0, 1));
        run(30);
        ASSERT_TRUE(object(*engine, "PainelOficina").activeInHierarchy());
    }

    // Every pair of visible buttons that overlap on a screen of that size, and every button
    // or filled panel inside the minimap's corner, named.
    std::vector<std::string> clashes(const Vec2& screen) {
        std::vector<std::string> found;
        const auto items = layoutWidgets(engine->world(), screen);
        const PixelRect m = mapCamera().pixelRect(static_cast<int>(screen.x), static_cast<int>(screen.y));
        const UiBox map{{float(m.x), screen.y - float(m.y + m.height)}, {float(m.x + m.width), screen.y - float(m.y)}};
        std::vector<const UiItem*> buttons;
        const auto name = [](const UiItem* i) { return i->widget->gameObject().name(); };
        for (const auto& item : items) {
            if (item.kind == WidgetKind::Button || item.kind == WidgetKind::Slider) buttons.push_back(&item);
            if (item.kind == WidgetKind::Panel && static_cast<const UiRect&>(*item.widget).color.a > 0.0f &&
                overlap(item.box, map))
                found.push_back(name(&item) + " over the minimap");
        }
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (overlap(buttons[i]->box, map)) found.push_back(name(buttons[i]) + " over the minimap");
            for (size_t j = i + 1; j < buttons.size(); ++j)
                if (overlap(buttons[i]->box, buttons[j]->box)) found.push_back(name(buttons[i]) + " / " + name(buttons[j]));
        }
        return found;
    }
    void expectApart(const std::string& state) {
        for (const Vec2 screen : kScreens)
            for (const std::string& clash : clashes(screen))
                ADD_FAILURE() << state << " at " << screen.x << "x" << screen.y << ": " << clash;
    }
};

TEST_F(TownShotTest, DrawsTheTownWithTheDrivingControlsAndNoMenuOpen) {
    const Image image = shot("start");
    EXPECT_GT(colours(image, 0, 0, image.width, image.height), 300u);
    // The menus wait for their buttons; only the office's small panel is up, where the car starts.
    for (const char* menu : {"PainelTrabalhos", "PainelGuincho", "PainelTaxi", "PainelSuspensao", "PainelCarro"})
        EXPECT_EQ(engine->world().find(menu), nullptr) << menu << " is open at the start";
    EXPECT_TRUE(button("BotaoBuscarTrabalhoCentral").pressable());
    for (const char* control : {"Acelerador", "Freio", "Re", "Esquerda", "Direita", "TrocarCamera", "BotaoCarro", "BotaoMenu",
                                "BotaoConfiguracoes", "BotaoAbrirTrabalhos", "BotaoAbrirGuincho", "BotaoAbrirTaxi",
                                "BotaoEntrarCarro", "BotaoSairCarro", "BotaoRotaPosto"})
        EXPECT_TRUE(button(control).pressable()) << control;
    expectApart("at the start");
}

// Each toolbar menu, and the ones that may be open together, keep clear of everything else.
TEST_F(TownShotTest, EveryMenuOpensClearOfTheOtherControls) {
    const std::vector<std::vector<std::string>> sequences = {
        {"BotaoBuscarTrabalhoCentral"},              // the office's offer opens the jobs menu
        {"BotaoAbrirTrabalhos", "BotaoAbrirGuincho"},  // the tow menu takes the jobs menu's place
        {"BotaoAbrirGuincho", "BotaoAbrirTaxi"},       // side by side
        {"BotaoAbrirTaxi", "BotaoCarro"},
        {"BotaoConfiguracoes"},
    };
    for (const auto& presses : sequences) {
        std::string state;
        for (const std::string& name : presses) {
            press(name);
            state += name + " ";
        }
        expectApart("after " + state);
        shot("menu");
        // Close everything the toolbar opened, as the player would.
        for (const char* closer : {"BotaoFecharTrabalhos", "BotaoFecharGuincho", "BotaoFecharTaxi"})
            if (GameObject* o = engine->world().find(closer)) press(o->name());
        if (engine->world().find("PainelCarro")) press("BotaoCarro");
        if (presses.front() == "BotaoConfiguracoes") press("BotaoConfiguracoes");
    }
    EXPECT_EQ(engine->world().find("PainelGuincho"), nullptr);
    EXPECT_EQ(engine->world().find("PainelTrabalhos"), nullptr);
}

TEST_F(TownShotTest, TheRouteShowsOnTheMinimapOnceGuidanceStarts) {
    const Image before = shot("before-guidance");
    const PixelRect map = mapCamera().pixelRect(before.width, before.height);
    ASSERT_FALSE(map.empty());
    EXPECT_GT(map.x, before.width / 2) << "the minimap is in the right-hand corner";
    EXPECT_GT(map.y, before.height / 2) << "and at the top";
    EXPECT_EQ(routePixels(before, {0, 0, before.width, before.height}), 0) << "no route before guidance";

    // The GPS group's button for the fuel station: a route north and west of the start.
    Button* toPump = nullptr;
    for (Button* b : engine->world().findAllComponents<Button>())
        if (b->pressable() && b->calls("AtivarGPS", "LigarGPS") && b->gameObject().name() == "BotaoRotaPosto") toPump = b;
    ASSERT_NE(toPump, nullptr);
    engine->queuePress(*toPump);
    run(3);
    const Image after = shot("after-guidance");
    const int onMap = routePixels(after, map);
    EXPECT_GT(onMap, 200) << "the ribbon on the minimap";
    EXPECT_EQ(routePixels(after, {0, 0, after.width, after.height}), onMap) << "and nowhere in the driving view";
}

TEST_F(TownShotTest, TheCentralDeFretesStandsWhereTheDrivingCameraPutsIt) {
    const Image image = shot("landmark");
    // Its building's street face, left of the street ahead, in the landmark's own blue.
    GameObject& building = object(*engine, "MarcoCentraldeFretes");
    const Vec2 face = onScreen("Camera1", building.transform().position() + Vec3(11.0f, -1.0f, -4.0f), image);
    EXPECT_LT(face.x, image.width / 2.0f) << "on the left of the street";
    const Vec3 wall = rgb(image, face);
    EXPECT_GT(wall.b, wall.r + 0.05f) << wall.r << " " << wall.g << " " << wall.b;
    EXPECT_GT(wall.b, wall.g + 0.05f);
    // Its sign's words are drawn where the sign board is.
    const Vec2 at = onScreen("Camera1", object(*engine, "PlacaCentraldeFretes").transform().position(), image);
    component<TextMesh>(*engine, "PlacaCentraldeFretes").text = "";
    const Image without = shot("landmark-without-sign");
    EXPECT_GT(changed(image, without, static_cast<int>(at.x) - 60, static_cast<int>(at.y) - 15, static_cast<int>(at.x) + 60,
                      static_cast<int>(at.y) + 15),
              80);
}

// Guided by the GPS, the car is brought into the place; braking there, the place's panel is
// up with its controls, clear of everything else on every screen.
TEST_F(TownShotTest, TheGpsBringsTheCarIntoThePumpAndTheWorkshopWhereTheirControlsShow) {
    run(130);  // past the job's own guidance, which starts 2 s in
    struct Place {
        const char* route;
        Vec3 from;
        const char* control;
    };
    for (const Place& place : {Place{"BotaoRotaPosto", {3, 0, -90}, "BotaoEncher"},
                               Place{"BotaoRotaOficina", {-3, 0, 8}, "BotaoRodasCarro1"}}) {
        SCOPED_TRACE(place.route);
        drive().getComponent<Rigidbody>()->moveTo(place.from);
        run(30);
        press(place.route);
        ASSERT_TRUE(autopilot(60));
        EXPECT_TRUE(button(place.control).pressable()) << "the place's panel is up where the GPS stopped";
        expectApart(std::string("at the end of the route of ") + place.route);
        shot(std::string("arrived-") + place.route);
    }
}

// The workshop shows the car in use itself, from its own camera: its right-hand wheels, its
// flank in its paint and its boot, right of the panel and clear of the minimap and the pedals.
TEST_F(TownShotTest, TheWorkshopViewShowsTheCarInUseBesideThePanels) {
    atTheWorkshop();
    ASSERT_TRUE(object(*engine, "CameraVitrine").activeInHierarchy());
    for (const Vec2 screen : {Vec2(1280, 720), Vec2(800, 600)}) {
        resize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        const Image image = shot("workshop-" + std::to_string(static_cast<int>(screen.x)));
        // Where the 3D view is free: right of the workshop's panel, left of the minimap and the
        // GPS group, above the driving controls.
        float left = 0, right = screen.x, bottom = screen.y;
        for (const UiItem& item : layoutWidgets(engine->world(), screen)) {
            const std::string& name = item.widget->gameObject().name();
            if (name == "PainelOficina") left = item.box.max.x;
            if (name == "BotoesGPS") right = std::min(right, item.box.min.x);
            if (name == "BotaoCarro" || name == "Re") bottom = std::min(bottom, item.box.min.y);
        }
        const PixelRect m = mapCamera().pixelRect(image.width, image.height);
        right = std::min(right, float(m.x));
        const Transform& car = drive().transform();
        for (const char* part : {"Roda00DF", "Roda00DT", "TampaPortaMalas", "Lataria"}) {
            const Vec2 at = onScreen("CameraVitrine", object(*engine, part).transform().position(), image);
            EXPECT_TRUE(at.x > left && at.x < right && at.y > 0 && at.y < bottom)
                << part << " at " << at.x << ", " << at.y << " is not in the free view (" << left << " to " << right
                << ", above " << bottom << ") at " << screen.x << "x" << screen.y;
        }
        // The flank, in shade, in car 1's red.
        const Vec3 red = rgb(image, onScreen("CameraVitrine", car.transformPoint({0.9f, 0.55f, 0.3f}), image));
        EXPECT_TRUE(red.r > red.g + 0.12f && red.r > red.b + 0.12f) << red.r << " " << red.g << " " << red.b;
    }
}

// A wheel too dear: the shop's notice and its two buttons stay clear of every menu the toolbar
// opens meanwhile.
TEST_F(TownShotTest, TheShopsNoticeStaysClearOfTheToolbarMenus) {
    atTheWorkshop();
    press("BotaoRodasCarro1");
    press("ProximaRodaCarro1");
    DataGame::Result = 0.0f;
    press("ComprarRodaCarro1");
    ASSERT_TRUE(object(*engine, "AvisoRodasCarro1").activeInHierarchy());
    expectApart("with the notice up");
    for (const std::vector<std::string>& menus :
         {std::vector<std::string>{"BotaoAbrirTrabalhos"}, {"BotaoAbrirGuincho", "BotaoAbrirTaxi"}}) {
        for (const std::string& m : menus) press(m);
        expectApart("with the notice up and " + menus.back() + " pressed");
        for (const Vec2 screen : kScreens) {
            const auto items = layoutWidgets(engine->world(), screen);
            const auto notice = std::find_if(items.begin(), items.end(),
                                             [](const UiItem& i) { return i.widget->gameObject().name() == "AvisoRodasCarro1"; });
            ASSERT_NE(notice, items.end());
            for (const UiItem& item : items) {
                const std::string& name = item.widget->gameObject().name();
                if (name == "PainelTrabalhos" || name == "PainelGuincho" || name == "PainelTaxi")
                    EXPECT_FALSE(overlap(notice->box, item.box)) << name << " at " << screen.x << "x" << screen.y;
            }
        }
        shot("notice-and-" + menus.back());
        for (const char* closer : {"BotaoFecharTrabalhos", "BotaoFecharGuincho", "BotaoFecharTaxi"})
            if (GameObject* o = engine->world().find(closer)) press(o->name());
    }
}

// The notices (the first-run hint among them) are drawn above the car, off the road it stands
// on, at both screen shapes; while a toolbar menu is open (here the one the office's button
// opens, as a new player first does) they move beside it, clear of the menu, its buttons and
// the car.
TEST_F(TownShotTest, TheNoticesShowAboveTheCarAndBesideAnOpenMenu) {
    run(60);  // the car settles on its wheels, the camera behind it
    Notice& notice = component<Notice>(*engine, "Avisos");
    ASSERT_FALSE(notice.lines().empty()) << "a new player's hint is up";
    const GameObject& car = CarInUse::current(*engine)->gameObject();
    // The notices' box on screen, and the pixels in it that change without their text.
    Text& label = component<Text>(*engine, "Avisos");
    const auto noticeBox = [&](const Vec2& screen) {
        for (const UiItem& item : layoutWidgets(engine->world(), screen))
            if (&item.widget->gameObject() == &label.gameObject()) return item.box;
        ADD_FAILURE() << "no notice area on screen";
        return UiBox{};
    };
    const auto drawnIn = [&](const UiBox& box, const std::string& name) {
        const Image with = shot(name);
        notice.setEnabled(false);  // its own frame step would write the lines back
        label.text.clear();
        const Image without = shot(name + "-without");
        notice.setEnabled(true);
        run(1);
        return changed(with, without, int(box.min.x), int(box.min.y), int(box.max.x), int(box.max.y));
    };
    const auto describe = [](const UiBox& b) {
        return "[" + std::to_string(int(b.min.x)) + "," + std::to_string(int(b.min.y)) + " - " + std::to_string(int(b.max.x)) +
               "," + std::to_string(int(b.max.y)) + "]";
    };
    const Vec2 screens[] = {{1280, 720}, {800, 600}};
    const auto name = [](const Vec2& screen) { return std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)); };
    std::vector<UiBox> cars;
    for (const Vec2 screen : screens) {
        const std::string at = name(screen);
        resize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        cars.push_back(drawnBox(car));
        const UiBox& carAt = cars.back();
        ASSERT_LT(carAt.min.y, carAt.max.y) << "the car is drawn at " << at;
        const UiBox up = noticeBox(screen);
        EXPECT_GT(drawnIn(up, "notice-" + at), 300) << "the hint is drawn in its area at " << at;
        EXPECT_LT(up.max.y, carAt.min.y) << "the notices " << describe(up) << " are above the car " << describe(carAt) << " at " << at;
    }

    press("BotaoBuscarTrabalhoCentral");
    ASSERT_TRUE(object(*engine, "PainelTrabalhos").activeInHierarchy());
    for (size_t i = 0; i < std::size(screens); ++i) {
        const Vec2 screen = screens[i];
        const std::string at = name(screen);
        resize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        const UiBox aside = noticeBox(screen);
        EXPECT_GT(drawnIn(aside, "notice-menu-" + at), 300) << "the hint is still drawn with the menu open at " << at;
        EXPECT_FALSE(overlap(aside, cars[i])) << describe(aside) << " over the car at " << at;
        for (const UiItem& item : layoutWidgets(engine->world(), screen)) {
            const bool panel = item.kind == WidgetKind::Panel && static_cast<const UiRect&>(*item.widget).color.a > 0.0f;
            if (panel || item.kind == WidgetKind::Button)
                EXPECT_FALSE(overlap(aside, item.box)) << describe(aside) << " over " << item.widget->gameObject().name() << " at " << at;
        }
    }
}

// The place icons are boards the map aid turns up toward the map camera, so the minimap shows
// each as a plate with the place's name over it.
TEST_F(TownShotTest, TheMapIconsFaceTheMinimapWithTheirNames) {
    drive().getComponent<Rigidbody>()->moveTo({-3, 0, -70});
    run(30);
    const Camera& overlay = component<Camera>(*engine, "CameraMapaRota");
    const Vec3 eye = overlay.transform().position();
    for (const char* icon : {"IconePosto", "IconeOficina", "IconeCentral", "IconeTransportadora"}) {
        const Transform& t = object(*engine, icon).transform();
        EXPECT_GT(glm::dot(t.forward(), glm::normalize(eye - t.position())), 0.999f) << icon << " faces the map camera";
    }
    const Image with = shot("map-icons");
    const Vec3 pump = object(*engine, "IconePosto").transform().position();
    const auto at = overlay.worldToScreen(pump, with.width, with.height);
    ASSERT_TRUE(at.has_value()) << "the pump's icon is on the minimap";
    // The board in its own colour beside the name, and the name drawn over it.
    const int x = static_cast<int>(at->x), y = static_cast<int>(at->y);
    bool plate = false;
    for (int dy = -6; dy <= 6; ++dy)
        for (int dx = -6; dx <= 6; ++dx) {
            const Vec3 c = rgb(with, Vec2(float(x + dx), float(y + dy)));
            plate = plate || (c.r > 0.8f && c.g > 0.2f && c.g < 0.45f && c.b < 0.3f);
        }
    EXPECT_TRUE(plate) << "no icon colour around " << x << ", " << y;
    component<TextMesh>(*engine, "IconePosto").text = "";
    const Image without = shot("map-icons-without-name");
    EXPECT_GT(changed(with, without, x - 30, y - 10, x + 30, y + 10), 40) << "the name is drawn on the minimap";
}

}  // namespace
}  // namespace av::test
