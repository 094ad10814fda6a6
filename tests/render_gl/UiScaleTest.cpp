// The widgets' sizes on the screens players have, at a desktop's density (96 DPI) and a dense
// one (192): the UI scale the painter chose, buttons against a fingertip, text against the
// smallest legible size, and nothing on top of anything else.
#include <cfloat>
#include <map>

#include "platform/physics/Rigidbody.hpp"
#include "platform/store/SettingsStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/CompactLayout.hpp"
#include "platform/ui/draw/UiPainter.hpp"
#include "platform/ui/draw/UiScale.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"
#include "render_gl/GlTestSupport.hpp"

namespace av::test {
namespace {

class UiScaleTest : public GlTest {
protected:
    void resize(int width, int height) {
        SDL_SetWindowSize(loop->window().handle(), width, height);
        run(2);
    }
    const UiPainter& painter() { return loop->widgets(); }
    // What the painter lays out on that screen, measured with its own font.
    std::vector<UiItem> items(const Vec2& screen) {
        return layoutWidgets(engine->world(), screen, painter().textMeasure(), painter().uiScale(),
                             painter().metrics().legibleText());
    }
    void keep(const std::string& name) {
        if (const char* folder = std::getenv("AVENIDA_KEEP_SHOTS")) {
            std::error_code ec;
            fs::create_directories(folder, ec);
            screenshotNow(*engine, fs::path(folder) / (name + ".png"));
        }
    }
    // What is too small or on top of something else, named; `extra` are pressable boxes the
    // painter adds itself (the compact column's page buttons).
    std::vector<std::string> problems(const std::vector<UiItem>& all, const std::vector<UiBox>& extra = {}) {
        std::vector<std::string> found;
        const UiMetrics& m = painter().metrics();
        std::vector<const UiItem*> pressable;
        for (const UiBox& box : extra) {
            if (box.height() < m.fingertip() - 0.5f) found.push_back("a page button is under a fingertip");
            for (const auto& item : all)
                if (item.kind != WidgetKind::Panel && overlap(box, item.box))
                    found.push_back("a page button / " + item.widget->gameObject().name());
        }
        for (const auto& item : all) {
            const std::string name = item.widget->gameObject().name();
            if (item.kind == WidgetKind::Button || item.kind == WidgetKind::Slider || item.kind == WidgetKind::Field) {
                pressable.push_back(&item);
                if (item.box.height() < m.fingertip() - 0.5f)
                    found.push_back(name + " is " + std::to_string(item.box.height()) + " tall, under a fingertip's " +
                                    std::to_string(m.fingertip()));
            }
            if (item.kind == WidgetKind::Label) {
                if (!static_cast<const Text*>(item.widget)->text.empty() && item.textPoints < m.legibleText() - 0.5f)
                    found.push_back(name + "'s text is drawn at " + std::to_string(item.textPoints) + " points");
            } else if (item.label && !item.label->text.empty() && item.label->fontSize * item.scale < m.legibleText() - 0.5f) {
                found.push_back(name + "'s text is " + std::to_string(item.label->fontSize * item.scale) + " points");
            }
        }
        // What a drawn panel holds keeps inside it: nothing hangs off its edge.
        std::map<const GameObject*, UiBox> panels;
        for (const auto& item : all)
            if (item.kind == WidgetKind::Panel) panels[&item.widget->gameObject()] = item.box;
        for (const auto& item : all) {
            if (item.kind == WidgetKind::Panel) continue;
            // A label by its text: a box wider than a narrow panel holding a short word is no fault.
            const UiBox& b = item.kind == WidgetKind::Label ? item.textBox : item.box;
            for (const GameObject* o = item.widget->gameObject().parent(); o; o = o->parent()) {
                const auto panel = panels.find(o);
                if (panel == panels.end()) continue;
                const UiBox& p = panel->second;
                if (b.min.x < p.min.x - 0.5f || b.min.y < p.min.y - 0.5f || b.max.x > p.max.x + 0.5f || b.max.y > p.max.y + 0.5f)
                    found.push_back(item.widget->gameObject().name() + " hangs off " + o->name());
                break;
            }
        }
        // A label's text as drawn keeps inside its box and off every control and every other text.
        std::vector<const UiItem*> texts;
        for (const auto& item : all)
            if (item.kind == WidgetKind::Label && !static_cast<const Text*>(item.widget)->text.empty()) texts.push_back(&item);
        for (size_t i = 0; i < texts.size(); ++i) {
            const UiItem& t = *texts[i];
            const std::string name = t.widget->gameObject().name();
            if (t.textBox.min.y < t.box.min.y - 0.5f || t.textBox.max.y > t.box.max.y + 0.5f ||
                t.textBox.max.x > t.box.max.x + 0.5f)
                found.push_back(name + "'s text runs out of its box");
            for (const UiItem* p : pressable)
                if (overlap(t.textBox, p->box)) found.push_back(name + "'s text / " + p->widget->gameObject().name());
            for (size_t j = i + 1; j < texts.size(); ++j)
                if (overlap(t.textBox, texts[j]->textBox))
                    found.push_back(name + "'s text / " + texts[j]->widget->gameObject().name() + "'s text");
        }
        for (size_t i = 0; i < pressable.size(); ++i)
            for (size_t j = i + 1; j < pressable.size(); ++j)
                if (overlap(pressable[i]->box, pressable[j]->box))
                    found.push_back(pressable[i]->widget->gameObject().name() + " / " + pressable[j]->widget->gameObject().name());
        return found;
    }
};

TEST(UiScaleRules, FingertipLegibleTextAndTheAutomaticScale) {
    struct Case {
        const char* name;
        Vec2 screen;
        float dpi, pixelScale;
        float fingertip, automatic;
    };
    const Case cases[] = {
        {"desktop 1280 x 720", {1280, 720}, 96, 1, 34.0f, 1.0f},
        {"desktop 800 x 600", {800, 600}, 96, 1, 34.0f, 1.0f},
        {"dense 2560 x 1440", {2560, 1440}, 192, 1, 68.0f, 1.0f},
        // A "retina" window: 192 pixels an inch, two to a point; a fingertip in points as at 96.
        {"retina 1280 x 720 points", {1280, 720}, 192, 2, 34.0f, 1.0f},
        // Dense and with room to spare across and down: as big as a fingertip needs, no more.
        {"dense 4:3 with room", {1600, 1200}, 200, 1, 70.9f, 1.0f},
        {"tall phone-like window with room", {720, 1280}, 300, 1, 106.3f, 0.0f},
    };
    for (const Case& c : cases) {
        const UiMetrics m{c.dpi, c.pixelScale};
        EXPECT_NEAR(m.fingertip(), c.fingertip, 0.1f) << c.name;
        EXPECT_NEAR(m.legibleText(), c.fingertip * 3.2f / 9.0f, 0.1f) << c.name;
        const float canvas = canvasScale(c.screen, {1280, 720}, 0.5f);
        const float automatic = automaticUiScale(c.screen, canvas, m);
        EXPECT_GE(automatic, 1.0f) << c.name;
        // Never wider or taller than the layouts' least room, whatever the fingertip wants.
        EXPECT_LE(automatic * canvas * kLayoutWidth, std::max(c.screen.x, canvas * kLayoutWidth) + 0.01f) << c.name;
        EXPECT_LE(automatic * canvas * kLayoutHeight, std::max(c.screen.y, canvas * kLayoutHeight) + 0.01f) << c.name;
        if (c.automatic > 0.0f) EXPECT_NEAR(automatic, c.automatic, 1e-3f) << c.name;
        // The player's factor multiplies it, within its range.
        EXPECT_NEAR(uiScale(c.screen, canvas, m, 1.2f), automatic * 1.2f, 1e-4f) << c.name;
        EXPECT_NEAR(uiScale(c.screen, canvas, m, 0.1f), automatic * UiScaleSetting::kMin, 1e-4f) << c.name;
        EXPECT_NEAR(uiScale(c.screen, canvas, m, 9.0f), automatic * UiScaleSetting::kMax, 1e-4f) << c.name;
    }
}

// Every shipped scene (the menu with its settings open, the town's driving screen with each of
// its toolbar menus, the workshop with each shop, the pump, the workshop's counter) has its
// buttons, sliders and fields a fingertip tall and inside their panels, its text legible and
// inside its box (a title never runs over the line under it) and nothing on top of anything else, on the small, the usual and the large screen, at a desktop's
// density and at twice that. Twice the density on the smaller screens is a window a few inches
// across, a phone's: there the widgets reflow into the compact column, checked page by page.
TEST_F(UiScaleTest, ShippedScenesKeepFingertipButtonsAndLegibleTextApart) {
    struct Screen {
        Vec2 size;
        float dpi;
    };
    const Screen screens[] = {{{800, 600}, 96},  {{1280, 720}, 96},  {{2560, 1440}, 96},
                              {{800, 600}, 192}, {{1280, 720}, 192}, {{2560, 1440}, 192}};
    // Each scene as it opens (with the car driven to `place`, where there is one), then with
    // each of its panels open in turn (opened by the first button, closed by the second).
    struct Scene {
        std::string name;
        std::vector<std::pair<std::string, std::string>> panels;
        std::string place;
    };
    const std::vector<Scene> scenes = {
        {"Menu", {{"BotaoConfiguracoes", "BotaoFecharConfiguracoes"}, {"BotaoAbrirCodigo", ""}}},
        {"Garagem", {}},
        {"LojaRoupa", {}},
        {"Controles", {}},
        {"GPSDemo", {}},
        {"Cidade", {{"BotaoAbrirTrabalhos", "BotaoAbrirTrabalhos"}, {"BotaoAbrirGuincho", "BotaoAbrirGuincho"},
                    {"BotaoAbrirTaxi", "BotaoAbrirTaxi"},
                    {"BotaoConfiguracoes", "BotaoFecharConfiguracoes"}}},
        // The workshop and each of its shops.
        {"Cidade",
         {{"BotaoRodasCarro1", "SairRodasCarro1"}, {"BotaoSomCarro1", "SairSomCarro1"},
          {"BotaoPinturaCarro1", "SairPinturaCarro1"}},
         "CuboOficina"},
        {"Cidade", {}, "BombaGasolina"},
        {"Cidade", {{"BotaoAbrirTrabalhos", "BotaoAbrirTrabalhos"}}, "CuboServicos"},
    };
    const auto press = [this](const std::string& name) {
        Button& button = component<Button>(*engine, name);
        EXPECT_TRUE(button.pressable()) << name;
        engine->queuePress(button);
        run(3);
    };
    for (float d : {96.0f, 192.0f}) {
        dpi = d;
        for (const Scene& scene : scenes) {
            ASSERT_TRUE(open(shippedScenes(), scene.name));
            run(20);
            std::string at = scene.name;
            if (!scene.place.empty()) {
                at += "-" + scene.place;
                const Vec3 where = object(*engine, scene.place).transform().position() * Vec3(1, 0, 1);
                CarInUse::current(*engine)->getComponent<Rigidbody>()->moveTo(where);
                run(30);
            }
            for (size_t view = 0; view <= scene.panels.size(); ++view) {
                std::string name = at;
                if (view > 0) {
                    press(scene.panels[view - 1].first);
                    name += "-" + scene.panels[view - 1].first;
                }
                for (const Screen& screen : screens) {
                    if (screen.dpi != d) continue;
                    resize(int(screen.size.x), int(screen.size.y));
                    const std::string tag = name + "-" + std::to_string(int(screen.size.x)) + "x" +
                                            std::to_string(int(screen.size.y)) + "-" + std::to_string(int(d)) + "dpi";
                    EXPECT_FLOAT_EQ(painter().metrics().dpi, d);
                    const bool compact = screen.size.x < 2000.0f && d > 96.0f;
                    EXPECT_EQ(painter().compact(), compact) << tag;
                    if (!compact) {
                        for (const std::string& problem : problems(items(screen.size))) ADD_FAILURE() << tag << ": " << problem;
                        keep(tag);
                        continue;
                    }
                    int pages = 1;
                    for (int page = 0; page < pages; ++page) {
                        const ScreenLayout laid = layoutScreen(engine->world(), screen.size, painter().textMeasure(),
                                                               painter().metrics(), 1.0f, page);
                        pages = laid.pages;
                        EXPECT_EQ(laid.page, page);
                        std::vector<UiBox> extra;
                        if (laid.pages > 1) extra = {laid.previous, laid.next};
                        for (const std::string& problem : problems(laid.items, extra))
                            ADD_FAILURE() << tag << " page " << page + 1 << ": " << problem;
                        for (const UiItem& item : laid.items)
                            EXPECT_TRUE(item.box.min.y >= 0.0f && item.box.max.y <= screen.size.y &&
                                        item.box.min.x >= 0.0f && item.box.max.x <= screen.size.x)
                                << tag << ": " << item.widget->gameObject().name() << " is off the screen";
                    }
                    keep(tag);
                }
                if (view > 0 && !scene.panels[view - 1].second.empty()) press(scene.panels[view - 1].second);
            }
            engine.reset();
            loop = nullptr;
        }
    }
}

// On a phone-sized screen the town's driving screen reflows into the compact column: its first
// page holds the pedals and steering together, "Próxima" turns to the next page, and a menu
// opened from the toolbar turns to the page where its buttons are.
TEST_F(UiScaleTest, ACompactColumnTurnsItsPagesAndShowsAMenuThatOpens) {
    dpi = 192.0f;
    ASSERT_TRUE(open(shippedScenes(), "Cidade"));
    run(20);
    resize(800, 600);
    ASSERT_TRUE(painter().compact());
    ASSERT_GT(painter().pages(), 2);
    const Vec2 screen(800, 600);
    // Whether the page shown holds a widget under the object named `name` (or it itself).
    const auto shown = [&](const std::string& name, int page) {
        const ScreenLayout laid = layoutScreen(engine->world(), screen, estimateText, painter().metrics(), 1.0f, page);
        return std::any_of(laid.items.begin(), laid.items.end(), [&](const UiItem& item) {
            for (const GameObject* o = &item.widget->gameObject(); o; o = o->parent())
                if (o->name() == name) return true;
            return false;
        });
    };
    for (const char* control : {"Acelerador", "Freio"}) EXPECT_TRUE(shown(control, 0)) << control;
    // The job office's panel, open where the car starts, took the page it is on.
    const int at = painter().page();
    EXPECT_TRUE(shown("PainelEmpregos", at)) << "page " << at + 1;
    const ScreenLayout laid = layoutScreen(engine->world(), screen, estimateText, painter().metrics(), 1.0f, at);
    const Vec2 next = (laid.next.min + laid.next.max) * 0.5f;
    click(next.x, next.y);
    run(3);
    EXPECT_EQ(painter().page(), at + 1);
    keep("Cidade-page-800x600-192dpi");
    engine->queuePress(component<Button>(*engine, "BotaoAbrirGuincho"));
    run(3);
    EXPECT_TRUE(shown("PainelGuincho", painter().page())) << "page " << painter().page() + 1 << " of " << painter().pages();
    keep("Cidade-tow-800x600-192dpi");
}

// "Tamanho da interface" in the settings: the player's factor, stored when moved, drawn at
// once in this scene and the next, kept in its range when the store holds nonsense.
TEST_F(UiScaleTest, ThePlayersSizeIsStoredAndDrawnAtOnce) {
    ASSERT_TRUE(open(shippedScenes(), "Menu"));
    run(5);
    EXPECT_FALSE(engine->store().hasKey(UiScaleSetting::kKey)) << "nothing stored until the player moves it";
    const Vec2 screen(1280, 720);
    const auto heightOf = [&](const std::string& name) {
        for (const UiItem& item : items(screen))
            if (item.widget->gameObject().name() == name) return item.box.height();
        return 0.0f;
    };
    const float before = heightOf("BotaoGaragem");
    ASSERT_NEAR(before, 52.0f, 0.01f);
    engine->queuePress(component<Button>(*engine, "BotaoConfiguracoes"));
    run(3);
    Slider& size = component<Slider>(*engine, "SliderEscala");
    EXPECT_FLOAT_EQ(size.value(), 1.0f);
    size.setValue(1.2f);  // as a drag of the slider does
    run(2);
    EXPECT_FLOAT_EQ(engine->store().getFloat(UiScaleSetting::kKey), 1.2f);
    EXPECT_FLOAT_EQ(painter().uiScale(), 1.2f);
    keep("settings-scaled-1280x720");
    engine->queuePress(component<Button>(*engine, "BotaoFecharConfiguracoes"));
    run(3);
    EXPECT_NEAR(heightOf("BotaoGaragem"), before * 1.2f, 0.01f);
    keep("menu-scaled-1280x720");

    ASSERT_TRUE(engine->scenes().loadNow("Controles"));
    run(3);
    EXPECT_FLOAT_EQ(painter().uiScale(), 1.2f) << "the next scene keeps it";
    EXPECT_FLOAT_EQ(component<Slider>(*engine, "SliderEscala").value(), 1.2f) << "its slider shows what is stored";
    engine->store().setFloat(UiScaleSetting::kKey, 40.0f);  // a damaged save
    run(2);
    EXPECT_FLOAT_EQ(painter().uiScale(), UiScaleSetting::kMax);
}

}  // namespace
}  // namespace av::test
