// The shipped town in a window: the driving screen's controls stay apart with every menu the
// toolbar opens, the minimap shows the GPS route once guidance starts (and the driving view
// never does), and the landmarks stand where the driving camera puts them.
#include <string>
#include <vector>

#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "render_gl/GlTestSupport.hpp"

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

bool intersects(const UiBox& a, const UiBox& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}

class TownShotTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(open(shippedScenes(), "Cidade"));
        run(20);  // well inside the 2 s before the job's own guidance starts
    }

    Button& button(const std::string& name) { return component<Button>(*engine, name); }
    void press(const std::string& name) {
        ASSERT_TRUE(button(name).pressable()) << name;
        engine->queuePress(button(name));
        run(2);
    }
    const Camera& mapCamera() { return component<Camera>(*engine, "CameraMapa"); }

    // Every pair of visible buttons that overlap on a screen of that size, and every button
    // inside the minimap's corner, named.
    std::vector<std::string> clashes(const Vec2& screen) {
        std::vector<std::string> found;
        const auto items = layoutWidgets(engine->world(), screen);
        const PixelRect m = mapCamera().pixelRect(static_cast<int>(screen.x), static_cast<int>(screen.y));
        const UiBox map{{float(m.x), screen.y - float(m.y + m.height)}, {float(m.x + m.width), screen.y - float(m.y)}};
        std::vector<const UiItem*> buttons;
        for (const auto& item : items)
            if (item.kind == WidgetKind::Button || item.kind == WidgetKind::Slider) buttons.push_back(&item);
        const auto name = [](const UiItem* i) { return i->widget->gameObject().name(); };
        for (size_t i = 0; i < buttons.size(); ++i) {
            if (intersects(buttons[i]->box, map)) found.push_back(name(buttons[i]) + " over the minimap");
            for (size_t j = i + 1; j < buttons.size(); ++j)
                if (intersects(buttons[i]->box, buttons[j]->box)) found.push_back(name(buttons[i]) + " / " + name(buttons[j]));
        }
        return found;
    }
    void expectApart(const std::string& state) {
        for (const Vec2 screen : {Vec2(1280, 720), Vec2(1920, 1080), Vec2(1600, 720)})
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

}  // namespace
}  // namespace av::test
