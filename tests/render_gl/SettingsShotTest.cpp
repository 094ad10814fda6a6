// The shipped menu and test drive in a window: their widgets laid out without overlaps on
// the screens players have, the test car left clear, and the settings window opened from the
// menu's button, on top of the rest, and closed again.
#include <string>
#include <vector>

#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "render_gl/GlTestSupport.hpp"

namespace av::test {
namespace {

const std::vector<Vec2> kSettingsScreens = {{1280, 720}, {1920, 1080}, {800, 600}, {1600, 720}};

std::string what(const UiItem& item) {
    if (item.kind == WidgetKind::Button) return "button '" + buttonCaption(item) + "'";
    return "'" + item.widget->gameObject().name() + "'";
}

// Everything a player reads or works (panels hold them, so they are left out): each on the
// screen and clear of every other.
void expectTidy(const World& world, const Vec2& screen) {
    std::vector<UiItem> shown;
    for (const UiItem& item : layoutWidgets(world, screen)) {
        if (item.kind == WidgetKind::Panel) continue;
        if (item.kind == WidgetKind::Label && static_cast<const Text*>(item.widget)->text.empty()) continue;
        shown.push_back(item);
    }
    ASSERT_FALSE(shown.empty());
    for (size_t i = 0; i < shown.size(); ++i) {
        const UiBox& a = shown[i].box;
        EXPECT_TRUE(a.min.x >= -0.5f && a.min.y >= -0.5f && a.max.x <= screen.x + 0.5f && a.max.y <= screen.y + 0.5f)
            << what(shown[i]) << " leaves the screen";
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(overlap(a, shown[j].box)) << what(shown[i]) << " overlaps " << what(shown[j]);
    }
}

class SettingsShotTest : public GlTest {
protected:
    const UiItem* find(const std::vector<UiItem>& items, WidgetKind kind, const std::string& objectName) {
        for (const UiItem& item : items)
            if (item.kind == kind && item.widget->gameObject().name() == objectName) return &item;
        return nullptr;
    }
    const UiItem* button(const std::vector<UiItem>& items, const std::string& caption) {
        for (const UiItem& item : items)
            if (item.kind == WidgetKind::Button && buttonCaption(item) == caption) return &item;
        return nullptr;
    }
    static Vec2 centre(const UiBox& b) { return (b.min + b.max) * 0.5f; }
};

TEST_F(SettingsShotTest, TheMenuIsTidyOnEveryScreenWithItsPanelsClosedAndOpen) {
    ASSERT_TRUE(open(shippedScenes(), "Menu"));
    run(3);
    for (const Vec2& screen : kSettingsScreens) {
        SCOPED_TRACE(testing::Message() << "closed, " << screen.x << "x" << screen.y);
        expectTidy(engine->world(), screen);
    }
    object(*engine, "PainelCodigo").setActive(true);  // the money code's field and Confirmar
    for (const Vec2& screen : kSettingsScreens) {
        SCOPED_TRACE(testing::Message() << "code panel open, " << screen.x << "x" << screen.y);
        expectTidy(engine->world(), screen);
    }
    object(*engine, "JanelaConfiguracoes").setActive(true);
    run(2);
    for (const Vec2& screen : kSettingsScreens) {
        SCOPED_TRACE(testing::Message() << "open, " << screen.x << "x" << screen.y);
        expectTidy(engine->world(), screen);
    }
}

TEST_F(SettingsShotTest, TheTestDriveIsTidyAndLeavesTheCarClear) {
    ASSERT_TRUE(open(shippedScenes(), "Controles"));
    run(3);
    for (const Vec2& screen : kSettingsScreens) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        expectTidy(engine->world(), screen);
    }
    // The car's body and cabin, corner by corner, through the chase camera.
    const Image image = shot("controles");
    UiBox car{Vec2(1e9f), Vec2(-1e9f)};
    for (float x : {-0.9f, 0.9f})
        for (float y : {0.31f, 1.44f})
            for (float z : {-2.15f, 2.15f}) {
                const Vec2 p = onScreen("CameraSeguir", {x, y, z}, image);
                car.min = glm::min(car.min, p);
                car.max = glm::max(car.max, p);
            }
    ASSERT_GT(car.width(), 100.0f);
    for (const UiItem& item : layoutWidgets(engine->world(), {1280, 720}))
        EXPECT_FALSE(overlap(item.box, car)) << what(item) << " covers the car";
    // The settings open over the car, the car's controls out of their way.
    object(*engine, "JanelaConfiguracoes").setActive(true);
    run(2);
    for (const Vec2& screen : kSettingsScreens) {
        SCOPED_TRACE(testing::Message() << "settings open, " << screen.x << "x" << screen.y);
        expectTidy(engine->world(), screen);
    }
}

TEST_F(SettingsShotTest, ConfiguracoesOpensTheWindowOverTheMenuAndFecharClosesIt) {
    ASSERT_TRUE(open(shippedScenes(), "Menu"));
    run(5);
    const Image before = shot("menu");
    const auto closed = layoutWidgets(engine->world(), {1280, 720});
    const UiItem* settings = button(closed, "Configurações");
    const UiItem* quit = button(closed, "Sair");
    ASSERT_TRUE(settings && quit);
    const Vec2 quitAt = centre(quit->box);
    EXPECT_EQ(find(closed, WidgetKind::Panel, "JanelaConfiguracoes"), nullptr);

    click(centre(settings->box).x, centre(settings->box).y);
    run(6);
    const Image opened = shot("aberta");
    const auto shown = layoutWidgets(engine->world(), {1280, 720});
    const UiItem* window = find(shown, WidgetKind::Panel, "JanelaConfiguracoes");
    ASSERT_NE(window, nullptr) << "the click opened the window";
    const UiBox w = window->box;
    const int area = static_cast<int>(w.width() * w.height());
    EXPECT_GT(changed(before, opened, w.min.x, w.min.y, w.max.x, w.max.y), area / 3) << "the window is drawn over the menu";
    for (const char* slider : {"SliderVolume", "SliderSensibilidade", "SliderDistancia"})
        EXPECT_NE(find(shown, WidgetKind::Slider, slider), nullptr) << slider;
    EXPECT_EQ(button(shown, "Sair"), nullptr) << "the buttons under the window are out of the way";

    // Where the quit button was, the window takes the click.
    click(quitAt.x, quitAt.y);
    run(6);
    EXPECT_FALSE(engine->application().quitRequested());
    EXPECT_EQ(engine->scenes().activeScene(), "Menu");

    const UiItem* close = button(shown, "Fechar");
    ASSERT_NE(close, nullptr);
    click(centre(close->box).x, centre(close->box).y);
    run(6);
    const Image after = shot("fechada");
    EXPECT_FALSE(object(*engine, "JanelaConfiguracoes").activeSelf());
    EXPECT_GT(changed(opened, after, w.min.x, w.min.y, w.max.x, w.max.y), area / 3) << "the window is gone";
    EXPECT_LT(changed(before, after, w.min.x, w.min.y, w.max.x, w.max.y), area / 50) << "the menu is back as it was";
    EXPECT_NE(button(layoutWidgets(engine->world(), {1280, 720}), "Sair"), nullptr);
}

// The graphics level in use and a toggle that is on are drawn marked: a click on "Muito baixo"
// moves the mark onto it, and "Farol" wears one while the headlights are on.
TEST_F(SettingsShotTest, TheChosenGraphicsLevelAndTheHeadlightsSwitchShowTheirState) {
    ASSERT_TRUE(open(shippedScenes(), "Controles"));
    run(5);
    const auto closed = layoutWidgets(engine->world(), {1280, 720});
    const UiItem* light = button(closed, "Farol");
    const UiItem* settings = button(closed, "Configurações");
    ASSERT_TRUE(light && settings);
    const UiBox lightBox = light->box;
    const Image off = shot("farol-desligado");
    click(centre(lightBox).x, centre(lightBox).y);
    run(5);
    ASSERT_TRUE(object(*engine, "Farois").activeSelf());
    const Image on = shot("farol-ligado");
    EXPECT_GT(changed(off, on, lightBox.min.x + 4, lightBox.min.y + 4, lightBox.max.x - 4, lightBox.max.y - 4),
              static_cast<int>(lightBox.width() * lightBox.height()) / 3)
        << "the switch looks on";

    click(centre(settings->box).x, centre(settings->box).y);
    run(5);
    const auto shown = layoutWidgets(engine->world(), {1280, 720});
    const UiItem* lowest = button(shown, "Muito baixo");
    const UiItem* other = find(shown, WidgetKind::Button, "BotaoGraficos3");
    ASSERT_TRUE(lowest && other);
    const UiBox low = lowest->box, third = other->box;
    click(centre(low).x, centre(low).y);
    run(5);
    ASSERT_EQ(engine->application().qualityLevel(), 0);
    const Image picked = shot("muito-baixo");
    // The button's face away from its caption: green on the chosen one only.
    const Vec3 chosen = rgb(picked, {low.min.x + 8, low.min.y + 8});
    const Vec3 plain = rgb(picked, {third.min.x + 8, third.min.y + 8});
    EXPECT_GT(chosen.g, chosen.b) << "marked green";
    EXPECT_GT(plain.b, plain.g) << "the others keep their colour";
}

// The lowest level draws the town nearer, but the minimap, high above, keeps the whole town.
TEST_F(SettingsShotTest, TheMinimapKeepsTheTownAtTheLowestQuality) {
    ASSERT_TRUE(open(shippedScenes(), "Cidade"));
    run(10);
    for (int level : {5, 0}) {
        engine->application().setQualityLevel(level);
        run(3);
        const Image image = shot("minimapa" + std::to_string(level));
        const PixelRect m = component<Camera>(*engine, "CameraMapa").pixelRect(image.width, image.height);
        const Vec3 background(0x24 / 255.0f, 0x30 / 255.0f, 0x1f / 255.0f);  // the map camera's empty colour
        int town = 0;
        for (int y = image.height - m.y - m.height; y < image.height - m.y; ++y)
            for (int x = m.x; x < m.x + m.width; ++x)
                if (glm::distance(Vec3(image.pixel(x, y)), background) > 0.08f) ++town;
        EXPECT_GT(town, m.width * m.height / 3) << "level " << level << ": the map shows streets and roofs";
    }
}

}  // namespace
}  // namespace av::test
