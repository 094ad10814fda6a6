// A player with only a gamepad, on the shipped scenes: the D-pad moves a focus between the
// buttons and sliders, A presses the focused button, B closes the open panel, and the focus
// ring shows on the picture until the mouse is used.
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/LocalAdNetwork.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "render_gl/GlTestSupport.hpp"
#include "state/DataGame.hpp"

namespace av::test {
namespace {

using Pad = SDL_GameControllerButton;
constexpr Pad kUp = SDL_CONTROLLER_BUTTON_DPAD_UP, kDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN,
              kLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT, kRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kA = SDL_CONTROLLER_BUTTON_A,
              kB = SDL_CONTROLLER_BUTTON_B;

// The focus ring's yellow, not the road's paler lane marks.
bool ringYellow(const Vec3& c) { return c.r > 0.9f && c.g > 0.7f && c.g < 0.93f && c.b < 0.25f; }

class GamepadMenuTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        DataGame::SelectionIndexCar = 0;
        ASSERT_TRUE(open(shippedScenes(), "Menu"));
        run(10);
        // The offscreen window never has focus, and SDL drops pad input for windows without it unless told.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        run(3);
        ASSERT_EQ(renderer->events().gamepadCount(), 1);
    }
    void TearDown() override {
        if (pad) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
            int index = -1;
            for (int i = 0; i < SDL_NumJoysticks(); ++i)
                if (SDL_JoystickGetDeviceInstanceID(i) == id) index = i;
            SDL_JoystickClose(pad);
            if (index >= 0) SDL_JoystickDetachVirtual(index);
        }
        GlTest::TearDown();
    }

    // A press and a let go of a pad button; what it asked for has run after.
    void tap(Pad button) {
        SDL_JoystickSetVirtualButton(pad, button, 1);
        run(2);
        SDL_JoystickSetVirtualButton(pad, button, 0);
        run(3);
    }
    void taps(std::initializer_list<Pad> buttons) {
        for (Pad b : buttons) tap(b);
    }

    std::vector<UiItem> pressables() {
        std::vector<UiItem> out;
        for (const auto& item : layoutWidgets(engine->world(), {1280, 720}))
            if (item.kind == WidgetKind::Button || item.kind == WidgetKind::Slider) out.push_back(item);
        return out;
    }
    std::optional<UiBox> boxOf(const std::string& objectName) {
        for (const auto& item : pressables())
            if (item.widget->gameObject().name() == objectName) return item.box;
        return std::nullopt;
    }

    // Of the ring's yellow along the middle of a box's edges, just outside it, a share in [0, 1].
    static float ringAround(const Image& image, const UiBox& box) {
        int hits = 0, samples = 0;
        const float out = 3.0f;  // the ring's middle at 1280 x 720
        for (float t = 0.25f; t <= 0.75f; t += 0.05f) {
            const float x = box.min.x + box.width() * t, y = box.min.y + box.height() * t;
            for (const Vec2 p : {Vec2(x, box.min.y - out), Vec2(x, box.max.y + out), Vec2(box.min.x - out, y), Vec2(box.max.x + out, y)}) {
                ++samples;
                // A pixel either way: the ring is drawn a little soft.
                bool hit = false;
                for (int d = -1; d <= 1 && !hit; ++d)
                    hit = ringYellow(rgb(image, p + Vec2(d, 0))) || ringYellow(rgb(image, p + Vec2(0, d)));
                hits += hit;
            }
        }
        return samples ? static_cast<float>(hits) / samples : 0.0f;
    }

    // The widget the picture shows the focus ring around, or "" when none shows.
    std::string focused() {
        const Image image = shot("focus");
        std::string best;
        float most = 0.5f;
        for (const auto& item : pressables())
            if (const float share = ringAround(image, item.box); share > most) {
                most = share;
                best = item.widget->gameObject().name();
            }
        return best;
    }

    std::string scene() { return engine->scenes().activeScene(); }

    SDL_Joystick* pad = nullptr;
};

// Down, Right, Up from nothing shown: the menu's "Jogar".
constexpr std::initializer_list<Pad> kToJogar = {kDown, kRight, kUp};

TEST_F(GamepadMenuTest, TheDpadWalksTheMenuToTheNearestButtonAndAPressesJogar) {
    EXPECT_EQ(focused(), "") << "no focus before the pad is used";
    // The left stick steers, held all along, and never moves the focus.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    run(10);
    EXPECT_EQ(focused(), "");
    const struct {
        Pad button;
        const char* focus;
    } steps[] = {
        {kDown, "BotaoBonus"},  // the first press only shows it, nearest the top left
        {kDown, "BotaoInstagram"},
        {kRight, "BotaoMapaGPS"},
        {kUp, "BotaoSair"},
        {kUp, "BotaoConfiguracoes"},
        {kUp, "BotaoControles"},
        {kUp, "BotaoLojaRoupa"},
        {kUp, "BotaoCidade"},
        {kUp, "BotaoGaragem"},
        {kUp, "BotaoGaragem"},  // nothing above: it stays
        {kRight, "BotaoPresente"},    // nothing in line: the nearest to the right
        {kLeft, "BotaoLojaRoupa"},    // in line before nearer ones off the line
        {kLeft, "BotaoBonus"},
        {kRight, "BotaoCidade"},
    };
    for (const auto& step : steps) {
        tap(step.button);
        ASSERT_EQ(focused(), step.focus) << "after pad button " << step.button;
        EXPECT_NEAR(engine->input().axis("Horizontal"), 1.0f, 1e-3f) << "the stick still steers";
        EXPECT_NEAR(engine->input().axis("Vertical"), -1.0f, 1e-3f);
    }
    EXPECT_EQ(scene(), "Menu") << "moving presses nothing";
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);

    taps({kUp, kUp});
    ASSERT_EQ(focused(), "BotaoGaragem");
    tap(kA);
    run(5);
    EXPECT_EQ(scene(), "Garagem");
}

TEST_F(GamepadMenuTest, InTheGarageAChangesTheCarAndStartsWithAnOwnedOne) {
    taps(kToJogar);
    tap(kA);
    for (int i = 0; i < 60 && scene() != "Garagem"; ++i) run(1);
    ASSERT_EQ(scene(), "Garagem");
    run(10);
    // The menu's button went with its scene: the garage's nearest to where it was takes over.
    ASSERT_EQ(focused(), "BotaoProximo");
    tap(kA);
    EXPECT_EQ(DataGame::SelectionIndexCar, 1);
    EXPECT_EQ(focused(), "BotaoProximo");
    tap(kLeft);
    ASSERT_EQ(focused(), "BotaoAnterior");
    tap(kA);
    EXPECT_EQ(DataGame::SelectionIndexCar, 0);
    // Back at the first car "< Anterior" hides: the nearest widget left takes the focus.
    EXPECT_EQ(focused(), "ProximaRodaGaragem");
    taps({kRight, kDown});
    ASSERT_EQ(focused(), "Comecar0");
    tap(kA);
    for (int i = 0; i < 120 && scene() != "Cidade"; ++i) run(1);
    EXPECT_EQ(scene(), "Cidade") << "the first car is owned: Começar starts";
}

TEST_F(GamepadMenuTest, ALockedButtonTakesTheFocusButNotThePress) {
    Button& jogar = component<Button>(*engine, "BotaoGaragem");
    jogar.interactable = false;
    taps(kToJogar);
    ASSERT_EQ(focused(), "BotaoGaragem");
    tap(kA);
    run(10);
    EXPECT_EQ(scene(), "Menu");
    jogar.interactable = true;
    tap(kA);
    run(5);
    EXPECT_EQ(scene(), "Garagem");
}

TEST_F(GamepadMenuTest, TheSettingsSlidersMoveByATenthAndBClosesThePanel) {
    taps({kDown, kRight, kDown, kDown, kDown});
    ASSERT_EQ(focused(), "BotaoConfiguracoes");
    tap(kA);
    GameObject& window = object(*engine, "JanelaConfiguracoes");
    ASSERT_TRUE(window.activeInHierarchy());
    for (int i = 0; i < 8; ++i) tap(kUp);
    ASSERT_EQ(focused(), "SliderVolume");
    Slider& volume = component<Slider>(*engine, "SliderVolume");
    const float start = volume.value();
    tap(kRight);
    EXPECT_NEAR(volume.value(), start + 0.1f, 1e-4f);
    taps({kLeft, kLeft});
    EXPECT_NEAR(volume.value(), start - 0.1f, 1e-4f);
    EXPECT_EQ(focused(), "SliderVolume") << "left and right move the slider, not the focus";
    tap(kDown);
    ASSERT_EQ(focused(), "SliderSensibilidade");
    Slider& sensitivity = component<Slider>(*engine, "SliderSensibilidade");
    const float before = sensitivity.value();
    tap(kRight);
    EXPECT_NEAR(sensitivity.value(), before + 0.15f, 1e-4f) << "a tenth of 0.5 to 2";

    tap(kB);
    EXPECT_FALSE(window.activeInHierarchy()) << "B pressed the panel's Fechar";
    EXPECT_NE(focused(), "") << "the focus went to a widget still there";
    tap(kB);
    EXPECT_EQ(scene(), "Menu") << "with no panel open B does nothing";
}

TEST_F(GamepadMenuTest, TheRingShowsAroundTheFocusAndTheMouseHidesIt) {
    const UiBox praia = *boxOf("BotaoBonus");
    const Image before = shot("before");
    EXPECT_LT(ringAround(before, praia), 0.1f);
    tap(kDown);
    const Image after = shot("after");
    EXPECT_GT(ringAround(after, praia), 0.8f);
    // The picture changed along the button's edge, and only just outside it.
    const int x0 = static_cast<int>(praia.min.x), x1 = static_cast<int>(praia.max.x);
    const int top = static_cast<int>(praia.min.y);
    EXPECT_GT(changed(before, after, x0, top - 6, x1, top), (x1 - x0) * 2);
    EXPECT_EQ(changed(before, after, x0 + 12, top + 12, x1 - 12, top + 24), 0) << "the button itself looks the same";

    // A click where nothing is hides it; the pad shows it again where it was.
    click(900, 610);
    run(3);
    EXPECT_EQ(focused(), "");
    tap(kRight);
    EXPECT_EQ(focused(), "BotaoBonus") << "shown again, not moved";
    tap(kRight);
    EXPECT_EQ(focused(), "BotaoCidade");
}

TEST_F(GamepadMenuTest, UnderAFullScreenAdThePadAnswersOnlyTheAd) {
    taps(kToJogar);
    ASSERT_EQ(focused(), "BotaoGaragem");
    auto& network = dynamic_cast<LocalAdNetwork&>(AdNetwork::of(*engine));
    network.setLoadDelay(0.0);
    network.setShowLength(30.0);
    network.initialize("ca-app-pub-3940256099942544~3347511713");
    InterstitialAd ad(network, "ca-app-pub-3940256099942544/1033173712");
    ad.loadAd({});
    run(2);
    ad.show();
    run(2);
    ASSERT_TRUE(network.cover().has_value());
    // Its close control wears the ring: that is what A presses now.
    const UiBox close{{1280 - 16 - 120, 16}, {1280 - 16, 16 + 40}};
    EXPECT_GT(ringAround(shot("ad"), close), 0.8f);
    taps({kDown, kDown});
    tap(kA);
    EXPECT_FALSE(network.cover().has_value()) << "A pressed the ad's close control";
    run(5);
    EXPECT_EQ(scene(), "Menu") << "and nothing under it";
    EXPECT_EQ(focused(), "BotaoGaragem") << "the D-pad under the ad moved nothing";
    tap(kA);
    run(5);
    EXPECT_EQ(scene(), "Garagem");
}

TEST_F(GamepadMenuTest, InTownAJobIsDrawnAndBClosesItsList) {
    engine->scenes().loadNow("Cidade");
    run(60);
    taps({kDown, kDown, kDown});
    ASSERT_EQ(focused(), "BotaoBuscarTrabalhoCentral");
    tap(kA);
    EXPECT_TRUE(boxOf("BotaoTrabalhar").has_value()) << "the job list with its Aceitar";
    EXPECT_FALSE(boxOf("BotaoBuscarTrabalhoCentral").has_value());
    EXPECT_EQ(focused(), "BotaoSairCarro") << "the pressed button went with its panel: the nearest one left";
    tap(kB);
    EXPECT_FALSE(boxOf("BotaoTrabalhar").has_value()) << "B pressed the list's Fechar";
    EXPECT_EQ(focused(), "BotaoSairCarro");
}

}  // namespace
}  // namespace av::test
