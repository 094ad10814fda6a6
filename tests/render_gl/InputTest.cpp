// Window events as the game's input: keys by name a frame after they happen, typing that
// stays in the text field, drags for "Mouse X" and "Mouse Y" unless they start on a widget,
// gamepads plugged in at any time, the first one driving, fingers on the car's pedals, and a
// full-screen ad that takes every press until it is closed.
#include <optional>
#include <sstream>

#include "platform/ads/LocalAdNetwork.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "platform/ui/draw/UiRect.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/vehicle/CarControlButton.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"
#include "platform/window/Window.hpp"
#include "render_gl/GlTestSupport.hpp"
#include "state/DataGame.hpp"
#include "support/GameRegistry.hpp"

namespace av::test {
namespace {

void push(SDL_Event e) { SDL_PushEvent(&e); }

SDL_Event mouse(Uint32 type, int x, int y, int dx = 0, int dy = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

class InputTest : public GlTest {
protected:
    UiBox boxOf(const std::string& objectName) {
        for (const auto& item : layoutWidgets(engine->world(), {1280, 720}))
            if (item.widget->gameObject().name() == objectName) return item.box;
        ADD_FAILURE() << "no widget on " << objectName;
        return {};
    }
};

TEST_F(InputTest, AKeyIsDownForOneFrameAndHeldUntilLetGo) {
    ASSERT_TRUE(open(glScenes(), "Cena3D"));
    run(2);
    key(SDLK_e, true);
    run(2);
    EXPECT_TRUE(engine->input().keyDown("e"));
    EXPECT_TRUE(engine->input().key("e"));
    run(1);
    EXPECT_FALSE(engine->input().keyDown("e"));
    EXPECT_TRUE(engine->input().key("e"));
    key(SDLK_e, false);
    run(2);
    EXPECT_FALSE(engine->input().key("e"));
}

TEST_F(InputTest, TypingInAFieldDoesNotReachTheGame) {
    // The menu's money display adds 10 000 when "e" goes down: typing a code must not.
    ASSERT_TRUE(open(shippedScenes(), "Menu"));
    run(3);
    const float money = DataGame::Result;
    const UiBox field = boxOf("CampoPresente");
    const int x = static_cast<int>((field.min.x + field.max.x) / 2), y = static_cast<int>((field.min.y + field.max.y) / 2);
    push(mouse(SDL_MOUSEMOTION, x, y));
    push(mouse(SDL_MOUSEBUTTONDOWN, x, y));
    push(mouse(SDL_MOUSEBUTTONUP, x, y));
    run(3);
    key(SDLK_e, true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "e");
    push(text);
    key(SDLK_e, false);
    run(3);
    EXPECT_EQ(component<InputField>(*engine, "CampoPresente").text, "e");
    EXPECT_EQ(DataGame::Result, money);

    // Off the field again, the key is the game's.
    push(mouse(SDL_MOUSEMOTION, 1200, 700));
    push(mouse(SDL_MOUSEBUTTONDOWN, 1200, 700));
    push(mouse(SDL_MOUSEBUTTONUP, 1200, 700));
    run(3);
    key(SDLK_e, true);
    key(SDLK_e, false);
    run(3);
    EXPECT_EQ(DataGame::Result, money + 10000.0f);
}

TEST_F(InputTest, HeldKeysDriveTheVerticalAxis) {
    ASSERT_TRUE(open(glScenes(), "Cena3D"));
    run(2);
    key(SDLK_w, true);
    run(2);
    EXPECT_EQ(engine->input().axis("Vertical"), 1.0f);
    key(SDLK_w, false);
    key(SDLK_DOWN, true);
    run(2);
    EXPECT_EQ(engine->input().axis("Vertical"), -1.0f);
    key(SDLK_DOWN, false);
    key(SDLK_a, true);
    run(2);
    EXPECT_EQ(engine->input().axis("Vertical"), 0.0f);
    EXPECT_EQ(engine->input().axis("Horizontal"), -1.0f);
}

TEST_F(InputTest, DragsTurnIntoMouseAxesUnlessTheyStartOnAWidget) {
    ASSERT_TRUE(open(glScenes(), "Cena3D"));
    run(2);
    push(mouse(SDL_MOUSEMOTION, 640, 450));
    push(mouse(SDL_MOUSEBUTTONDOWN, 640, 450));
    run(1);
    push(mouse(SDL_MOUSEMOTION, 670, 440, 30, -10));
    run(2);
    EXPECT_FLOAT_EQ(engine->input().axis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(engine->input().axis("Mouse Y"), 1.0f);  // up the screen is up
    run(1);
    EXPECT_EQ(engine->input().axis("Mouse X"), 0.0f) << "movement counts once";
    push(mouse(SDL_MOUSEBUTTONUP, 670, 440));
    push(mouse(SDL_MOUSEMOTION, 700, 440, 30, 0));
    run(2);
    EXPECT_EQ(engine->input().axis("Mouse X"), 0.0f) << "no button, no drag";

    // Pressing a button and sliding off it is not a look around.
    const UiBox button = boxOf("BotaoAcelerar");
    const int bx = static_cast<int>(button.min.x + 20), by = static_cast<int>(button.min.y + 20);
    push(mouse(SDL_MOUSEMOTION, bx, by));
    run(2);
    push(mouse(SDL_MOUSEBUTTONDOWN, bx, by));
    run(1);
    push(mouse(SDL_MOUSEMOTION, bx + 40, by, 40, 0));
    run(2);
    EXPECT_EQ(engine->input().axis("Mouse X"), 0.0f);
    push(mouse(SDL_MOUSEBUTTONUP, bx + 40, by));
    run(1);
}

// A pedal as the driving controls have one: pressed while a finger is on it.
class Pedal : public Component {
public:
    static void describe(Schema<Pedal>& s) {
        s.call("Press", &Pedal::Press);
        s.call("Release", &Pedal::Release);
    }
    void Press() { ++presses, down = true; }
    void Release() { ++releases, down = false; }
    int presses = 0, releases = 0;
    bool down = false;
};

const ComponentRegistry& pedalRegistry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        r.add<Pedal>("Pedal");
        return r;
    }();
    return registry;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, const UiBox& box) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = (box.min.x + box.max.x) / 2 / 1280.0f;
    e.tfinger.y = (box.min.y + box.max.y) / 2 / 720.0f;
    return e;
}

class HeldButtonTest : public InputTest {
protected:
    Pedal& pedal(const std::string& name, float offsetX) {
        GameObject& o = engine->world().createObject(name);
        UiRect& r = o.addComponent<UiRect>();
        r.anchorMin = r.anchorMax = r.pivot = {1, 1};
        r.size = {120, 120};
        r.offset = {offsetX, -150};
        o.addComponent<Text>().text = name;
        const TypeInfo* info = pedalRegistry().find("Pedal");
        auto& p = static_cast<Pedal&>(o.addComponent(info->create(), info));
        o.addComponent<Button>().addListener([&p] { p.Press(); }, "Pedal", "Press");
        return p;
    }
};

TEST_F(HeldButtonTest, APedalIsDownWhileHeldAndTwoFingersHoldTwo) {
    ASSERT_TRUE(open(glScenes(), "Cena3D"));
    Pedal& gas = pedal("Acelerador", -24);
    Pedal& left = pedal("Esquerda", -300);
    run(2);
    const UiBox gasBox = boxOf("Acelerador"), leftBox = boxOf("Esquerda");

    // The mouse: pressed on the way down, released on the way up, not on every frame between.
    const int x = static_cast<int>((gasBox.min.x + gasBox.max.x) / 2), y = static_cast<int>((gasBox.min.y + gasBox.max.y) / 2);
    push(mouse(SDL_MOUSEMOTION, x, y));
    push(mouse(SDL_MOUSEBUTTONDOWN, x, y));
    run(6);
    EXPECT_TRUE(gas.down);
    EXPECT_EQ(gas.presses, 1);
    EXPECT_EQ(gas.releases, 0);
    push(mouse(SDL_MOUSEBUTTONUP, x, y));
    run(3);
    EXPECT_FALSE(gas.down);
    EXPECT_EQ(gas.presses, 1);
    EXPECT_EQ(gas.releases, 1);

    // Two fingers at once; each lets go on its own.
    push(finger(SDL_FINGERDOWN, 1, gasBox));
    push(finger(SDL_FINGERDOWN, 2, leftBox));
    run(3);
    EXPECT_TRUE(gas.down);
    EXPECT_TRUE(left.down);
    push(finger(SDL_FINGERUP, 1, gasBox));
    run(3);
    EXPECT_FALSE(gas.down);
    EXPECT_TRUE(left.down);
    // Sliding off counts as letting go.
    push(finger(SDL_FINGERMOTION, 2, UiBox{{100, 100}, {100, 100}}));
    run(3);
    EXPECT_FALSE(left.down);

    // A pedal that is hidden while held lets go too.
    push(finger(SDL_FINGERDOWN, 3, leftBox));
    run(3);
    ASSERT_TRUE(left.down);
    left.gameObject().setActive(false);
    run(3);
    EXPECT_FALSE(left.down);
    EXPECT_EQ(left.presses, left.releases);
}

// Virtual controllers, as SDL announces real ones plugged in. The offscreen window never has
// focus, and SDL drops pad input for windows without it unless told otherwise.
struct VirtualPads {
    ~VirtualPads() {
        for (int i = static_cast<int>(pads.size()) - 1; i >= 0; --i) unplug(i);
    }
    int plug() {
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        EXPECT_GE(index, 0) << SDL_GetError();
        pads.push_back(SDL_JoystickOpen(index));
        return static_cast<int>(pads.size()) - 1;
    }
    void unplug(int pad) {
        if (!pads[pad]) return;
        const int index = deviceIndexOf(pads[pad]);
        SDL_JoystickClose(pads[pad]);
        pads[pad] = nullptr;
        if (index >= 0) SDL_JoystickDetachVirtual(index);
    }
    void axis(int pad, SDL_GameControllerAxis a, int value) { SDL_JoystickSetVirtualAxis(pads[pad], a, static_cast<Sint16>(value)); }
    void button(int pad, SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(pads[pad], b, down ? 1 : 0); }
    static int deviceIndexOf(SDL_Joystick* j) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(j)) return i;
        return -1;
    }
    SDL_Joystick* operator[](int pad) const { return pads[pad]; }
    std::vector<SDL_Joystick*> pads;
};

TEST_F(InputTest, AClickGoesToTheWidgetOnTop) {
    // Later widgets are drawn over earlier ones; the one seen under the pointer takes the click.
    ASSERT_TRUE(open(glScenes(), "Cena3D"));
    std::vector<std::string> pressed;
    auto widget = [&](const std::string& name, Vec2 offset, Vec4 colour, bool button) {
        GameObject& o = engine->world().createObject(name);
        UiRect& r = o.addComponent<UiRect>();
        r.size = {200, 80};
        r.offset = offset;
        r.color = colour;
        if (button) o.addComponent<Button>().addListener([&pressed, name] { pressed.push_back(name); });
    };
    widget("Baixo", {0, 0}, {0, 0, 0, 0}, true);
    widget("Cima", {0, 0}, {0, 0, 0, 0}, true);
    widget("Coberto", {0, 150}, {0, 0, 0, 0}, true);
    widget("Painel", {0, 150}, {0.1f, 0.1f, 0.1f, 0.9f}, false);
    run(2);
    click(640, 360);
    run(5);
    click(640, 510);
    run(5);
    EXPECT_EQ(pressed, std::vector<std::string>{"Cima"}) << "a filled panel over a button keeps it from the click";
}

TEST_F(InputTest, ASliderMovedByThePointerChangesAtTheNextFramesInputStepNotWhileTheWidgetsDraw) {
    ASSERT_TRUE(open(glScenes(), "Cena3D"));
    Journal journal;
    Recorder& r = addRecorder(engine->world().createObject("Gravador"), journal, "r");
    const auto frameNumber = [this] { return std::to_string(engine->time().frameCount); };
    r.onUpdate = [&](Recorder&) { journal.add("update " + frameNumber()); };
    r.onLateUpdate = [&](Recorder&) { journal.add("lateUpdate " + frameNumber()); };
    Slider& slider = component<Slider>(*engine, "SliderVolume");
    slider.addListener([&](float) { journal.add("slider " + frameNumber()); });
    run(3);
    const UiBox box = boxOf("SliderVolume");
    click(box.min.x + box.width() * 0.8f, (box.min.y + box.max.y) / 2);
    journal.clear();
    run(4);
    EXPECT_GT(slider.value(), 0.6f) << "the click moved it";
    // The recorder's own "r:step" entries aside: what the hooks saw, with frame numbers.
    std::vector<std::string> e;
    for (const auto& entry : journal.entries)
        if (entry.rfind("r:", 0) != 0) e.push_back(entry);
    const auto moved = std::find_if(e.begin(), e.end(), [](const std::string& s) { return s.rfind("slider ", 0) == 0; });
    ASSERT_NE(moved, e.end());
    EXPECT_EQ(std::count_if(e.begin(), e.end(), [](const std::string& s) { return s.rfind("slider ", 0) == 0; }), 1);
    // Its frame's lateUpdate has not run yet, and its update comes right after.
    const std::string frame = moved->substr(7);
    EXPECT_TRUE(std::find(e.begin(), moved, "lateUpdate " + frame) == moved) << "it moved after its frame's late update";
    ASSERT_NE(moved + 1, e.end());
    EXPECT_EQ(*(moved + 1), "update " + frame);
}

class GamepadTest : public GlTest {
protected:
    void TearDown() override {
        pads.reset();
        GlTest::TearDown();
    }
    int plug() { return pads->plug(); }
    void unplug(int pad) { pads->unplug(pad); }
    std::optional<VirtualPads> pads{std::in_place};
};

TEST_F(GamepadTest, PluggedInAnyTimeTheFirstOneDrives) {
    ASSERT_TRUE(open(glScenes(), "Cena3D"));
    run(2);
    const int first = plug();
    run(2);
    ASSERT_EQ(loop->events().gamepadCount(), 1);
    SDL_JoystickSetVirtualAxis((*pads)[first], SDL_CONTROLLER_AXIS_LEFTY, -32767);
    SDL_JoystickSetVirtualButton((*pads)[first], SDL_CONTROLLER_BUTTON_A, 1);
    run(2);
    EXPECT_NEAR(engine->input().axis("Vertical"), 1.0f, 1e-3f);
    EXPECT_TRUE(engine->input().key("joystick button 0"));

    // A second pad waits its turn.
    const int second = plug();
    run(2);
    ASSERT_EQ(loop->events().gamepadCount(), 2);
    SDL_JoystickSetVirtualAxis((*pads)[second], SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton((*pads)[second], SDL_CONTROLLER_BUTTON_B, 1);
    run(2);
    EXPECT_EQ(engine->input().axis("Horizontal"), 0.0f);
    EXPECT_FALSE(engine->input().key("joystick button 1"));

    // The first goes: what it held is let go and the second drives.
    unplug(first);
    run(3);
    EXPECT_EQ(loop->events().gamepadCount(), 1);
    EXPECT_FALSE(engine->input().key("joystick button 0"));
    EXPECT_NEAR(engine->input().axis("Horizontal"), 1.0f, 1e-3f);
    EXPECT_EQ(engine->input().axis("Vertical"), 0.0f);
    SDL_JoystickSetVirtualButton((*pads)[second], SDL_CONTROLLER_BUTTON_B, 0);
    run(1);
    SDL_JoystickSetVirtualButton((*pads)[second], SDL_CONTROLLER_BUTTON_B, 1);
    run(2);
    EXPECT_TRUE(engine->input().key("joystick button 1"));
}

TEST_F(GamepadTest, StartAndBackPressTheButtonTheSceneMarksAsItsWayBack) {
    ASSERT_TRUE(open(glScenes(), "Cena3D"));
    std::vector<std::string> pressed;
    auto button = [&](const std::string& name, ButtonRole role) -> Button& {
        Button& b = engine->world().createObject(name).addComponent<Button>();
        b.role = role;
        b.addListener([&pressed, name] { pressed.push_back(name); });
        return b;
    };
    // Named and captioned like a way back, but not marked: never taken for one.
    button("Menu", ButtonRole::None);
    Button& hidden = button("VoltarOculto", ButtonRole::Back);
    hidden.gameObject().setActive(false);
    Button& locked = button("VoltarTravado", ButtonRole::Back);
    locked.interactable = false;
    button("Voltar", ButtonRole::Back);
    const int pad = plug();
    run(2);
    for (const SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_BACK}) {
        pads->button(pad, b, true);
        run(2);
        pads->button(pad, b, false);
        run(2);
    }
    EXPECT_EQ(pressed, (std::vector<std::string>{"Voltar", "Voltar"}));
}

// --- The town car on a small road (tests/render_gl/scenes/Estrada.json) ---

Vec2 centre(const UiBox& b) { return (b.min + b.max) * 0.5f; }

SDL_Event fingerAt(Uint32 type, SDL_FingerID id, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = at.x / 1280.0f;
    e.tfinger.y = at.y / 720.0f;
    return e;
}

class RoadTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // The road beside the shipped scenes and prefabs, so the car is the game's own.
        for (const auto& entry : fs::directory_iterator(shippedScenes()))
            fs::create_symlink(entry.path(), scenes.path() / entry.path().filename());
        fs::copy_file(glScenes() / "Estrada.json", scenes.path() / "Estrada.json");
        ASSERT_TRUE(open(scenes.path(), "Estrada"));
        run(60);  // the car settles on its wheels
        ASSERT_NE(CarInUse::current(*engine), nullptr);
    }
    void TearDown() override {
        pads.reset();
        GlTest::TearDown();
    }

    CarController& car() { return *CarInUse::current(*engine); }
    // Until the car's physics has seen what changed: a press runs at the next frame's input
    // moment, and the physics step of the frame after reads it.
    void drive() { run(5); }
    Vec2 at(const std::string& objectName) {
        for (const auto& item : layoutWidgets(engine->world(), {1280, 720}))
            if (item.widget->gameObject().name() == objectName && item.kind != WidgetKind::Label) return centre(item.box);
        ADD_FAILURE() << "no widget on " << objectName;
        return Vec2(-1);
    }
    void tap(SDL_FingerID id, Vec2 where) {
        push(fingerAt(SDL_FINGERDOWN, id, where));
        push(fingerAt(SDL_FINGERUP, id, where));
    }
    LocalAdNetwork& ads() { return dynamic_cast<LocalAdNetwork&>(AdNetwork::of(*engine)); }
    // A loaded interstitial or rewarded video on the screen, 30 s long.
    void showCover(AdFormat format) {
        LocalAdNetwork& network = ads();
        network.setLoadDelay(0.0);
        network.setShowLength(30.0);
        network.initialize("ca-app-pub-3940256099942544~3347511713");
        if (format == AdFormat::Interstitial) {
            interstitial = std::make_unique<InterstitialAd>(network, "ca-app-pub-3940256099942544/1033173712");
            interstitial->loadAd({});
            run(2);
            interstitial->show();
        } else {
            network.rewardBasedVideo().loadAd({}, "ca-app-pub-3940256099942544/5224354917");
            run(2);
            network.rewardBasedVideo().show();
        }
        run(2);
        ASSERT_TRUE(network.cover().has_value());
    }

    TempFolder scenes{"avenida-road"};
    std::unique_ptr<InterstitialAd> interstitial;
    std::optional<VirtualPads> pads{std::in_place};
};

TEST_F(RoadTest, AFullScreenAdTakesEveryPressUntilItIsClosed) {
    for (const AdFormat format : {AdFormat::Interstitial, AdFormat::RewardedVideo}) {
        SCOPED_TRACE(format == AdFormat::Interstitial ? "interstitial" : "rewarded video");
        CarControlButton& pedal = component<CarControlButton>(*engine, "Acelerador");
        push(fingerAt(SDL_FINGERDOWN, 1, at("Acelerador")));
        drive();
        ASSERT_TRUE(pedal.pressed());
        EXPECT_GT(car().throttle(), 0.0f);

        showCover(format);
        EXPECT_FALSE(pedal.pressed()) << "the pedal under the ad lets go";
        drive();
        EXPECT_EQ(car().throttle(), 0.0f);
        // Keys, clicks, taps and drags under the cover reach nothing.
        const float money = DataGame::Result;
        key(SDLK_w, true);
        const Vec2 fuel = at("BotaoGasolina");
        click(fuel.x, fuel.y);
        tap(2, fuel);
        push(fingerAt(SDL_FINGERDOWN, 3, {640, 200}));
        push(fingerAt(SDL_FINGERMOTION, 3, {700, 180}));
        run(4);
        EXPECT_EQ(DataGame::Result, money);
        EXPECT_FALSE(engine->input().key("w"));
        EXPECT_EQ(engine->input().axis("Vertical"), 0.0f);
        EXPECT_EQ(engine->input().axis("Mouse X"), 0.0f);
        EXPECT_EQ(car().throttle(), 0.0f);
        push(fingerAt(SDL_FINGERUP, 3, {700, 180}));

        // Its close control is the one thing that answers.
        click(1280 - 40, 36);
        run(5);
        ASSERT_FALSE(ads().cover().has_value());
        // What is still held counts again, and the same click now buys fuel.
        drive();
        EXPECT_TRUE(pedal.pressed());
        EXPECT_GT(car().throttle(), 0.0f);
        EXPECT_TRUE(engine->input().key("w"));
        click(fuel.x, fuel.y);
        run(5);
        EXPECT_EQ(DataGame::Result, money - 125.0f);
        key(SDLK_w, false);
        push(fingerAt(SDL_FINGERUP, 1, at("Acelerador")));
        run(3);
        EXPECT_FALSE(pedal.pressed());
    }

    // Escape (a phone's back button) closes the ad too, and the game never sees that Escape.
    showCover(AdFormat::Interstitial);
    key(SDLK_ESCAPE, true);
    run(1);
    EXPECT_FALSE(ads().cover().has_value());
    EXPECT_FALSE(engine->input().keyDown("escape"));
    key(SDLK_ESCAPE, false);
    run(2);
    EXPECT_FALSE(engine->input().key("escape"));
}

TEST_F(RoadTest, APlayScriptPressUnderAnAdFailsAndSaysWhy) {
    showCover(AdFormat::Interstitial);
    const float money = DataGame::Result;
    std::ostringstream out;
    PlayScript script(*engine, out, gameCommands());
    std::string error;
    ASSERT_TRUE(script.parse("press Dinheiro.GASOLINA\nads close\npress Dinheiro.GASOLINA\n", "t.play", error)) << error;
    script.run();
    EXPECT_EQ(script.failures(), 1);
    EXPECT_NE(out.str().find("t.play:1: an ad covers the screen for 30 s more"), std::string::npos) << out.str();
    EXPECT_EQ(DataGame::Result, money - 125.0f) << "the press after the close went through";
}

TEST_F(RoadTest, APlayScriptExpectsAPressRefusedUnderAnAdAndTakenAfter) {
    showCover(AdFormat::Interstitial);
    const float money = DataGame::Result;
    std::ostringstream out;
    PlayScript script(*engine, out, gameCommands());
    std::string error;
    ASSERT_TRUE(script.parse("expect refused press Dinheiro.GASOLINA\nexpect ads cover interstitial\nads close\n"
                             "expect ads cover none\nexpect refused press Dinheiro.GASOLINA\n",
                             "t.play", error))
        << error;
    script.run();
    EXPECT_EQ(script.failures(), 1) << out.str();
    EXPECT_NE(out.str().find("t.play:5: expected the press to be refused, the button on '"), std::string::npos) << out.str();
    EXPECT_EQ(DataGame::Result, money) << "an expected refusal presses nothing";
}

TEST_F(RoadTest, FingersDriveLookAroundAndTapButtons) {
    // Throttle and steering at once, each with its own finger.
    push(fingerAt(SDL_FINGERDOWN, 1, at("Acelerador")));
    push(fingerAt(SDL_FINGERDOWN, 2, at("Esquerda")));
    drive();
    EXPECT_GT(car().throttle(), 0.0f);
    EXPECT_LT(car().steering(), 0.0f);

    // A third finger on empty ground looks around while the other two drive.
    push(fingerAt(SDL_FINGERDOWN, 3, {640, 300}));
    run(1);
    push(fingerAt(SDL_FINGERMOTION, 3, {670, 290}));
    run(2);
    EXPECT_FLOAT_EQ(engine->input().axis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(engine->input().axis("Mouse Y"), 1.0f);
    run(1);
    EXPECT_EQ(engine->input().axis("Mouse X"), 0.0f) << "a move counts once";
    push(fingerAt(SDL_FINGERUP, 3, {670, 290}));
    // Fingers on the pedals moving about on them do not turn the camera.
    push(fingerAt(SDL_FINGERMOTION, 1, at("Acelerador") + Vec2(10, 5)));
    run(2);
    EXPECT_EQ(engine->input().axis("Mouse X"), 0.0f);
    EXPECT_GT(car().throttle(), 0.0f);

    // A quick tap on a button with another finger presses it, pedals still held.
    const float money = DataGame::Result;
    tap(4, at("BotaoGasolina"));
    run(4);
    EXPECT_EQ(DataGame::Result, money - 125.0f);
    EXPECT_GT(car().throttle(), 0.0f);
    EXPECT_LT(car().steering(), 0.0f);
    // A drag that starts on a button is not a look around.
    push(fingerAt(SDL_FINGERDOWN, 5, at("BotaoGasolina")));
    run(1);
    push(fingerAt(SDL_FINGERMOTION, 5, at("BotaoGasolina") + Vec2(200, 0)));
    run(2);
    EXPECT_EQ(engine->input().axis("Mouse X"), 0.0f);
    push(fingerAt(SDL_FINGERUP, 5, at("BotaoGasolina") + Vec2(200, 0)));
    push(fingerAt(SDL_FINGERUP, 1, at("Acelerador")));
    push(fingerAt(SDL_FINGERUP, 2, at("Esquerda")));
    drive();
    EXPECT_EQ(car().throttle(), 0.0f);
    EXPECT_EQ(car().steering(), 0.0f);
    EXPECT_EQ(DataGame::Result, money - 125.0f) << "sliding off a button is no press";
}

TEST_F(RoadTest, ATapOnATextFieldAsksForTheOnScreenKeyboard) {
    SDL_StopTextInput();  // a desktop has text input on from the start; a phone does not
    tap(1, at("CampoNome"));
    run(3);
    EXPECT_TRUE(SDL_IsTextInputActive());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "Ana");
    push(text);
    run(3);
    EXPECT_EQ(component<InputField>(*engine, "CampoNome").text, "Ana");
    // A tap away puts the keyboard away.
    tap(2, {640, 250});
    run(3);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(RoadTest, TheFirstPadSteersWithItsStickAndDrivesWithItsTriggers) {
    // A virtual pad's triggers read from -32768 (let go) to 32767 (pulled all the way).
    const auto plug = [this] {
        const int pad = pads->plug();
        pads->axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
        pads->axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
        run(2);
        return pad;
    };
    const int first = plug();
    drive();
    EXPECT_EQ(car().throttle(), 0.0f);
    pads->axis(first, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pads->axis(first, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    drive();
    EXPECT_GT(car().steering(), 0.5f);
    EXPECT_GT(car().throttle(), 0.5f);
    const Vec3 from = car().transform().position();
    run(60);
    EXPECT_GT(glm::distance(car().transform().position(), from), 1.0f) << "the car moved";
    pads->axis(first, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    pads->axis(first, SDL_CONTROLLER_AXIS_LEFTX, 0);
    drive();
    EXPECT_EQ(car().steering(), 0.0f);
    EXPECT_EQ(car().throttle(), 0.0f);

    // The left trigger brakes; from a standstill it backs the car up.
    pads->axis(first, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    run(120);
    EXPECT_LT(car().throttle(), 0.0f);
    pads->axis(first, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);

    // A second pad drives only once the first is unplugged.
    const int second = plug();
    pads->axis(second, SDL_CONTROLLER_AXIS_LEFTX, -32767);
    drive();
    EXPECT_EQ(car().steering(), 0.0f);
    pads->unplug(first);
    drive();
    EXPECT_LT(car().steering(), -0.5f);

    // Start goes to the menu through the scene's own button.
    pads->button(second, SDL_CONTROLLER_BUTTON_START, true);
    run(3);
    pads->button(second, SDL_CONTROLLER_BUTTON_START, false);
    run(3);
    EXPECT_EQ(engine->world().find("CarroEmUso"), nullptr);
    EXPECT_NE(engine->world().find("CampoPresente"), nullptr) << "the menu's gift code field";
}

TEST_F(RoadTest, F11TogglesFullScreenAndTheWidgetsFollowAResize) {
    Window& window = loop->window();
    ASSERT_FALSE(window.fullScreen());
    key(SDLK_F11, true);
    key(SDLK_F11, false);
    run(2);
    EXPECT_TRUE(window.fullScreen());
    key(SDLK_F11, true);
    key(SDLK_F11, false);
    run(2);
    EXPECT_FALSE(window.fullScreen());

    SDL_SetWindowSize(window.handle(), 800, 600);
    run(2);
    const Image small = shot("small");
    EXPECT_EQ(small.width, 800);
    EXPECT_EQ(small.height, 600);
    // The fuel button is where the layout puts it on the smaller screen, and answers there.
    Vec2 fuel(-1);
    for (const auto& item : layoutWidgets(engine->world(), {800, 600}))
        if (item.widget->gameObject().name() == "BotaoGasolina" && item.kind == WidgetKind::Button) fuel = centre(item.box);
    const float money = DataGame::Result;
    click(fuel.x, fuel.y);
    run(5);
    EXPECT_EQ(DataGame::Result, money - 125.0f);
}

}  // namespace
}  // namespace av::test
