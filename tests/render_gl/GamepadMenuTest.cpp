// A player with only a gamepad, on the shipped scenes: the focus starts on the scene's primary
// button, the D-pad moves it between the buttons, sliders and text fields (repeating while
// held), A presses the focused button or opens the keyboard on a field, the focus goes into a
// panel that opens, B closes it, and the focus ring shows on the picture until the mouse is used.
#include <cmath>
#include <cstring>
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
        ASSERT_EQ(loop->events().gamepadCount(), 1);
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
            if (item.kind == WidgetKind::Button || item.kind == WidgetKind::Slider || item.kind == WidgetKind::Field)
                out.push_back(item);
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

    // D-pad taps towards a widget, the larger way first, until it has the focus.
    bool walkTo(const std::string& name) {
        for (int i = 0; i < 24; ++i) {
            const std::string now = focused();
            if (now == name) return true;
            const auto from = boxOf(now), to = boxOf(name);
            if (!to) return false;
            if (!from) {
                tap(kDown);
                continue;
            }
            const Vec2 d = (to->min + to->max - from->min - from->max) * 0.5f;
            tap(std::fabs(d.x) > std::fabs(d.y) ? (d.x > 0 ? kRight : kLeft) : (d.y > 0 ? kDown : kUp));
        }
        return focused() == name;
    }

    SDL_Joystick* pad = nullptr;
};

// The first press shows the focus on the menu's primary button, "Jogar".
constexpr std::initializer_list<Pad> kToJogar = {kDown};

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
        {kDown, "BotaoGaragem"},    // the first press only shows it, on the primary "Jogar"
        {kDown, "BotaoCidade"},
        {kDown, "BotaoLojaRoupa"},
        {kUp, "BotaoCidade"},
        {kUp, "BotaoGaragem"},
        {kUp, "BotaoGaragem"},      // nothing above: it stays
        {kRight, "CampoPresente"},  // nothing in line: the nearest to the right, a text field
        {kDown, "BotaoPresente"},
        {kDown, "BotaoAbrirCodigo"},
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

    ASSERT_TRUE(walkTo("BotaoGaragem"));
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
    // A new scene: its primary button, the first car's "Começar", takes the focus.
    ASSERT_EQ(focused(), "Comecar0");
    tap(kUp);
    ASSERT_EQ(focused(), "BotaoProximo");
    tap(kA);
    EXPECT_EQ(DataGame::SelectionIndexCar, 1);
    EXPECT_EQ(focused(), "BotaoProximo");
    tap(kLeft);
    ASSERT_EQ(focused(), "BotaoAnterior");
    tap(kA);
    EXPECT_EQ(DataGame::SelectionIndexCar, 0);
    // Back at the first car "< Anterior" hides, and the owned car's "Começar" shows again: its
    // primary button takes the focus.
    ASSERT_EQ(focused(), "Comecar0");
    tap(kA);
    for (int i = 0; i < 120 && scene() != "Cidade"; ++i) run(1);
    EXPECT_EQ(scene(), "Cidade") << "the first car is owned: Começar starts";
}

TEST_F(GamepadMenuTest, AHeldDpadRepeatsAfterAPauseAndStopsWhenLetGo) {
    tap(kDown);
    ASSERT_EQ(focused(), "BotaoGaragem");
    // Held 0.6 s: one move at once, the next after 0.4 s, then one every 0.12 s.
    SDL_JoystickSetVirtualButton(pad, kDown, 1);
    run(2);
    EXPECT_EQ(focused(), "BotaoCidade") << "the press itself moves at once";
    run(20);
    EXPECT_EQ(focused(), "BotaoCidade") << "no repeat before the pause is over";
    run(12);
    EXPECT_EQ(focused(), "BotaoControles") << "two repeats by 0.6 s held";
    SDL_JoystickSetVirtualButton(pad, kDown, 0);
    run(60);
    EXPECT_EQ(focused(), "BotaoControles") << "letting go stops it";
    EXPECT_EQ(scene(), "Menu");
}

TEST_F(GamepadMenuTest, APressThatShowsAFieldMovesTheFocusThereAndAOnItOpensTheKeyboard) {
    ASSERT_TRUE(walkTo("BotaoAbrirCodigo"));
    tap(kA);
    ASSERT_TRUE(object(*engine, "PainelCodigo").activeInHierarchy());
    EXPECT_EQ(focused(), "CampoCodigo") << "the focus went onto what the press brought up";
    SDL_StopTextInput();  // a desktop has text input on from the start; a phone does not
    tap(kA);
    EXPECT_TRUE(SDL_IsTextInputActive()) << "A on a text field asks for the on-screen keyboard";
    EXPECT_TRUE(loop->events().gamepadCount() == 1);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "avenida900mil");
    SDL_PushEvent(&text);
    run(3);
    EXPECT_EQ(component<InputField>(*engine, "CampoCodigo").text, "avenida900mil");
    const float before = DataGame::Result;
    tap(kDown);
    ASSERT_EQ(focused(), "BotaoConfirmarCodigo");
    tap(kA);
    run(3);
    EXPECT_GT(DataGame::Result, before) << "the typed code was taken";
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
    taps({kDown, kDown, kDown, kDown, kDown});
    ASSERT_EQ(focused(), "BotaoConfiguracoes");
    tap(kA);
    GameObject& window = object(*engine, "JanelaConfiguracoes");
    ASSERT_TRUE(window.activeInHierarchy());
    EXPECT_EQ(focused(), "SliderVolume") << "the focus went into the panel that opened, on its first widget";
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
    EXPECT_EQ(focused(), "BotaoConfiguracoes") << "back on the button that opened the panel";
    tap(kB);
    EXPECT_EQ(scene(), "Menu") << "with no panel open B does nothing";
}

TEST_F(GamepadMenuTest, TheRingShowsAroundTheFocusAndTheMouseHidesIt) {
    const UiBox praia = *boxOf("BotaoGaragem");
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
    EXPECT_EQ(focused(), "BotaoGaragem") << "shown again, not moved";
    tap(kDown);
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
    ASSERT_TRUE(walkTo("BotaoBuscarTrabalhoCentral"));
    tap(kA);
    EXPECT_TRUE(boxOf("BotaoTrabalhar").has_value()) << "the job list with its Aceitar";
    EXPECT_FALSE(boxOf("BotaoBuscarTrabalhoCentral").has_value());
    EXPECT_EQ(focused(), "BotaoBuscarTrabalho") << "the pressed button went with its panel: the focus went into the list";
    tap(kB);
    EXPECT_FALSE(boxOf("BotaoTrabalhar").has_value()) << "B pressed the list's Fechar";
    EXPECT_NE(focused(), "");
}

}  // namespace
}  // namespace av::test
