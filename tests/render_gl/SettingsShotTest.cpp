// The shipped menu and test drive in a window: their widgets laid out without overlaps on
// the screens players have, the test car left clear, and the settings window opened from the
// menu's button, on top of the rest, and closed again.
#include <string>
#include <vector>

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

}  // namespace
}  // namespace av::test
