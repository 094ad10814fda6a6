// The widgets' layout: canvas scaling, anchors and pivots, and the automatic stacking that
// every scene without a layout of its own relies on to show its buttons.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "platform/ui/draw/UiRect.hpp"
#include "support/EngineTestSupport.hpp"

namespace av {
namespace {

// Checks how widgets get their boxes on screen, from the plain arithmetic up to whole scenes. The
// first two tests call canvasScale and placeRect directly with tables of numbers. The rest build
// objects in a fresh engine, run layoutWidgets over its world and inspect the list of items it
// returns. Those tests index the list by position, so they depend on the order in which objects
// were created, and they assert its size before reading from it.
TEST(CanvasScaleTest, FollowsTheWindowAgainstTheReference) {
    struct Case {
        Vec2 screen;
        float match;
        float expected;
    };
    // The 1280x1440 rows tell the blend apart: width gives 1 and height gives 2, so match 0 picks
    // 1, match 1 picks 2, and 0.5 gives their geometric mean, about 1.414, where a plain average
    // would give 1.5. A screen of zero size must still yield 1.
    const Case cases[] = {
        {{1280, 720}, 0.5f, 1.0f},        {{2560, 1440}, 0.5f, 2.0f},  {{640, 360}, 0.0f, 0.5f},
        {{1280, 1440}, 0.0f, 1.0f},       {{1280, 1440}, 1.0f, 2.0f},  {{1280, 1440}, 0.5f, std::sqrt(2.0f)},
        {{0, 0}, 0.5f, 1.0f},  // a minimised window
    };
    for (const Case& c : cases)
        EXPECT_NEAR(canvasScale(c.screen, {1280, 720}, c.match), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(PlaceRectTest, AnchorsPivotSizeAndOffset) {
    // The parent box is already in pixels, so the scale applies to a rect's size and offset but
    // not to this box.
    const UiBox screen{{0, 0}, {1280, 720}};
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, size, offset;
        float scale;
        UiBox expected;
    };
    // Y grows downwards. For the inset row, the anchor is at (1280, 0) and the offset moves the
    // pivot to (1264, 16); a pivot on the right edge then puts the left side at 1264 - 220 = 1044.
    // When the anchors differ, size is added to the span between them: 1280 - 40 = 1240 wide in
    // the last row.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 40}, {0, 0}, 1, {{540, 340}, {740, 380}}},
        {"top right, inset", {1, 0}, {1, 0}, {1, 0}, {220, 60}, {-16, 16}, 1, {{1044, 16}, {1264, 76}}},
        {"scaled twice", {1, 0}, {1, 0}, {1, 0}, {220, 60}, {-16, 16}, 2, {{808, 32}, {1248, 152}}},
        {"bottom strip, full width", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, 1, {{0, 640}, {1280, 720}}},
        {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, 1, {{20, 20}, {1260, 700}}},
    };
    for (const Case& c : cases) {
        UiRect r;
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.size = c.size;
        r.offset = c.offset;
        const UiBox box = placeRect(screen, r, c.scale);
        EXPECT_NEAR(box.min.x, c.expected.min.x, 1e-3f) << c.name;
        EXPECT_NEAR(box.min.y, c.expected.min.y, 1e-3f) << c.name;
        EXPECT_NEAR(box.max.x, c.expected.max.x, 1e-3f) << c.name;
        EXPECT_NEAR(box.max.y, c.expected.max.y, 1e-3f) << c.name;
    }
}

// Gives each test its own engine, so objects made in one scene never show up in another's item
// list. The helpers build objects in that engine's world, and layout() turns them into items.
class LayoutTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine = test::makeEngine(folder.path());
    }
    GameObject& make(const std::string& name, GameObject* parent = nullptr) {
        GameObject& o = engine->world().createObject(name);
        if (parent) o.setParent(parent, false);
        return o;
    }
    // An empty label adds no Text at all, rather than an empty one, which is how a test gets a
    // button that has to find its caption elsewhere.
    Button& button(const std::string& name, const std::string& label, GameObject* parent = nullptr) {
        GameObject& o = make(name, parent);
        if (!label.empty()) o.addComponent<Text>().text = label;
        return o.addComponent<Button>();
    }
    // The default screen is the reference size, so scale is 1 and rect sizes can be read as
    // pixels.
    std::vector<UiItem> layout(Vec2 screen = {1280, 720}) { return layoutWidgets(engine->world(), screen); }

    // Must stay declared before engine: members are destroyed in reverse order, so the folder
    // object outlives the engine built on its path.
    test::TempFolder folder{"avenida-layout"};
    std::unique_ptr<Engine> engine;
};

// The comparisons are strict, so boxes that only share an edge don't overlap: one ending at y 76
// and another starting at 76 are fine.
bool overlap(const UiBox& a, const UiBox& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

TEST_F(LayoutTest, WidgetsWithoutARectStackInSceneOrderWithoutOverlapping) {
    GameObject& canvas = make("Canvas");
    make("Saldo", &canvas).addComponent<Text>().fontSize = 40;
    button("BotaoGaragem", "Garagem", &canvas);
    make("Campo", &canvas).addComponent<InputField>();
    make("Volume", &canvas).addComponent<Slider>();
    button("BotaoYouTube", "", &canvas);
    Text& note = make("Aviso", &canvas).addComponent<Text>();
    note.text = "Assista a um vídeo para liberar este carro e ganhar dinheiro";
    note.fontSize = 20;

    const auto items = layout();
    ASSERT_EQ(items.size(), 6u);  // the button's own Text is its label, not a widget of its own
    const WidgetKind kinds[] = {WidgetKind::Label, WidgetKind::Button, WidgetKind::Field, WidgetKind::Slider,
                                WidgetKind::Button, WidgetKind::Label};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].kind, kinds[i]) << i;
        // Strictly increasing tops prove both the scene order and that the six widgets fit in one
        // column here.
        if (i > 0) EXPECT_GT(items[i].box.min.y, items[i - 1].box.min.y) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(items[i].box, items[j].box)) << i << " and " << j;
    }
    EXPECT_NEAR(items[0].box.min.x, AutoLayout::kMargin, 1e-3f);
    EXPECT_NEAR(items[0].box.min.y, AutoLayout::kMargin, 1e-3f);
    EXPECT_EQ(buttonCaption(items[1]), "Garagem");
    // The object is called BotaoYouTube, so the caption is the name without its "Botao" prefix.
    EXPECT_EQ(buttonCaption(items[4]), "YouTube");  // no label: the object's name says what it is
    EXPECT_GT(items[5].box.height(), 2 * 20.0f) << "a long label wraps onto more lines, and takes their room";
}

TEST_F(LayoutTest, AFullColumnWrapsAndEverythingStaysOnScreen) {
    for (int i = 0; i < 24; ++i) button("B" + std::to_string(i), "Botão " + std::to_string(i));
    // The three sizes have the same shape, so they give scales 1, 0.5 and 1.5, and the column has
    // to wrap at each of them.
    for (Vec2 screen : {Vec2(1280, 720), Vec2(640, 360), Vec2(1920, 1080)}) {
        const auto items = layout(screen);
        ASSERT_EQ(items.size(), 24u);
        float columns = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_GE(items[i].box.min.y, 0.0f);
            EXPECT_LE(items[i].box.max.y, screen.y) << "item " << i << " at " << screen.x;
            EXPECT_LE(items[i].box.max.x, screen.x) << "item " << i << " at " << screen.x;
            for (size_t j = 0; j < i; ++j) ASSERT_FALSE(overlap(items[i].box, items[j].box));
            // Counts moves to the right between neighbours, so a single column leaves this at 0
            // and 1 already means a second one. It works because items come column by column.
            if (i > 0 && items[i].box.min.x > items[i - 1].box.min.x) ++columns;
        }
        EXPECT_GE(columns, 1) << "no second column at " << screen.x;
    }
}

TEST_F(LayoutTest, HiddenObjectsAndDisabledWidgetsAreLeftOutButLockedButtonsStay) {
    GameObject& panel = make("Painel");
    button("Dentro", "Dentro", &panel);
    // Only the parent is switched off; the button inside must disappear with it.
    panel.setActive(false);
    // Here the object stays active and just its Button component is disabled.
    button("Desligado", "").setEnabled(false);
    button("Bloqueado", "Bloqueado").interactable = false;
    const auto items = layout();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(buttonCaption(items[0]), "Bloqueado");
}

TEST_F(LayoutTest, RectsPlaceWidgetsAndPanelsHoldTheirStack) {
    GameObject& panel = make("Painel");
    UiRect& area = panel.addComponent<UiRect>();
    area.anchorMin = area.anchorMax = area.pivot = {1, 1};
    area.size = {400, 300};
    // The colour is what makes the panel an item of its own; the rects in the stacking test below
    // set none, and only their buttons are listed.
    area.color = {0, 0, 0, 0.5f};
    button("Um", "Um", &panel);
    button("Dois", "Dois", &panel);
    Button& placed = button("Fixo", "Fixo");
    UiRect& r = placed.gameObject().addComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.size = {100, 50};
    r.offset = {10, 20};

    // A window twice the reference size: everything doubles.
    const auto items = layout({2560, 1440});
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].kind, WidgetKind::Panel);
    // Anchored and pivoted at the bottom right, the 400x300 panel becomes 800x600 and starts at
    // (1760, 840).
    const UiBox panelBox{{2560 - 800, 1440 - 600}, {2560, 1440}};
    EXPECT_NEAR(items[0].box.min.x, panelBox.min.x, 1e-3f);
    EXPECT_NEAR(items[0].box.min.y, panelBox.min.y, 1e-3f);
    for (int i : {1, 2}) {
        EXPECT_GE(items[i].box.min.x, panelBox.min.x) << i;
        EXPECT_GE(items[i].box.min.y, panelBox.min.y) << i;
        EXPECT_LE(items[i].box.max.x, panelBox.max.x) << i;
        EXPECT_LE(items[i].box.max.y, panelBox.max.y) << i;
    }
    // Offset (10, 20) and width 100, all doubled.
    EXPECT_NEAR(items[3].box.min.x, 20.0f, 1e-3f);
    EXPECT_NEAR(items[3].box.min.y, 40.0f, 1e-3f);
    EXPECT_NEAR(items[3].box.width(), 200.0f, 1e-3f);
}

TEST_F(LayoutTest, StacksKeepInsideTheRectsTheSceneGaveThem) {
    // The anchor serves as the pivot too, which keeps the box on screen: for the pair, y is 0.25 *
    // 720 - 0.25 * 110 = 152.5, down to 262.5.
    auto area = [&](const std::string& name, Vec2 anchor, Vec2 size) -> GameObject& {
        GameObject& o = make(name);
        UiRect& r = o.addComponent<UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = anchor;
        r.size = size;
        return o;
    };
    // A strip too low for a stack: the buttons go side by side.
    GameObject& strip = area("BotoesGPS", {0.5f, 0}, {420, 60});
    for (const char* n : {"carga", "entrega", "posto", "oficina"}) button(n, n, &strip);
    // A box a little short for two buttons: they get shorter rather than narrower.
    GameObject& pair = area("BotoesNamorada", {0, 0.25f}, {200, 110});
    button("Entrar", "Entrar no carro", &pair);
    button("Sair", "Sair do carro", &pair);

    const auto items = layout();
    ASSERT_EQ(items.size(), 6u);
    // The expected boxes come from placeRect at scale 1, which holds only while layout() uses the
    // reference size.
    const UiBox stripBox = placeRect({{0, 0}, {1280, 720}}, *strip.getComponent<UiRect>(), 1);
    const UiBox pairBox = placeRect({{0, 0}, {1280, 720}}, *pair.getComponent<UiRect>(), 1);
    for (size_t i = 0; i < items.size(); ++i) {
        // The strip was created first, so its four buttons are items 0 to 3.
        const UiBox& inside = i < 4 ? stripBox : pairBox;
        EXPECT_GE(items[i].box.min.x, inside.min.x) << i;
        EXPECT_GE(items[i].box.min.y, inside.min.y) << i;
        EXPECT_LE(items[i].box.max.x, inside.max.x + 1e-3f) << i;
        EXPECT_LE(items[i].box.max.y, inside.max.y + 1e-3f) << i;
        for (size_t j = 0; j < i; ++j) EXPECT_FALSE(overlap(items[i].box, items[j].box)) << i << " and " << j;
    }
    EXPECT_EQ(items[4].box.min.x, items[5].box.min.x) << "one column";
    // Side by side in a box 200 wide, two buttons could have at most 100 each, so more than 150
    // rules that out.
    EXPECT_GT(items[4].box.width(), 150.0f);
}

TEST_F(LayoutTest, TheScreensStackFlowsAroundWhatTheScenePlaced) {
    GameObject& balance = make("Saldo");
    UiRect& r = balance.addComponent<UiRect>();
    r.anchorMin = r.anchorMax = r.pivot = {0, 0};
    r.size = {260, 48};
    // The balance covers (16, 16) to (276, 64), in the corner where an automatic stack would
    // otherwise begin.
    r.offset = {16, 16};
    balance.addComponent<Text>().text = "R$ 0";
    make("Titulo").addComponent<Text>().text = "Oficina";
    button("Rodas", "Rodas");
    const auto items = layout();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(overlap(items[0].box, items[1].box));
    EXPECT_FALSE(overlap(items[0].box, items[2].box));
    // The title is first in the stack, so its top has to be at 64 or lower.
    EXPECT_GE(items[1].box.min.y, items[0].box.max.y) << "moved down past the balance";
}

}  // namespace
}  // namespace av
