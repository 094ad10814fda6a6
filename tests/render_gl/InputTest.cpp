// Window events as the game's input: keys by name a frame after they happen, typing that
// stays in the text field, drags for "Mouse X" and "Mouse Y" unless they start on a widget,
// and gamepads plugged in at any time, the first one driving.
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/schema/Schema.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/draw/UiLayout.hpp"
#include "platform/ui/draw/UiRect.hpp"
#include "platform/ui/Widgets.hpp"
#include "render_gl/GlTestSupport.hpp"
#include "state/DataGame.hpp"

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

class GamepadTest : public GlTest {
protected:
    void TearDown() override {
        for (int i = static_cast<int>(pads.size()) - 1; i >= 0; --i) unplug(i);
        GlTest::TearDown();
    }
    // A virtual controller, as SDL announces a real one plugged in. The offscreen window never
    // has focus, and SDL drops pad input for windows without it unless told otherwise.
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
    static int deviceIndexOf(SDL_Joystick* j) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(j)) return i;
        return -1;
    }
    std::vector<SDL_Joystick*> pads;
};

TEST_F(GamepadTest, PluggedInAnyTimeTheFirstOneDrives) {
    ASSERT_TRUE(open(glScenes(), "Cena3D"));
    run(2);
    const int first = plug();
    run(2);
    ASSERT_EQ(renderer->events().gamepadCount(), 1);
    SDL_JoystickSetVirtualAxis(pads[first], SDL_CONTROLLER_AXIS_LEFTY, -32767);
    SDL_JoystickSetVirtualButton(pads[first], SDL_CONTROLLER_BUTTON_A, 1);
    run(2);
    EXPECT_NEAR(engine->input().axis("Vertical"), 1.0f, 1e-3f);
    EXPECT_TRUE(engine->input().key("joystick button 0"));

    // A second pad waits its turn.
    const int second = plug();
    run(2);
    ASSERT_EQ(renderer->events().gamepadCount(), 2);
    SDL_JoystickSetVirtualAxis(pads[second], SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualButton(pads[second], SDL_CONTROLLER_BUTTON_B, 1);
    run(2);
    EXPECT_EQ(engine->input().axis("Horizontal"), 0.0f);
    EXPECT_FALSE(engine->input().key("joystick button 1"));

    // The first goes: what it held is let go and the second drives.
    unplug(first);
    run(3);
    EXPECT_EQ(renderer->events().gamepadCount(), 1);
    EXPECT_FALSE(engine->input().key("joystick button 0"));
    EXPECT_NEAR(engine->input().axis("Horizontal"), 1.0f, 1e-3f);
    EXPECT_EQ(engine->input().axis("Vertical"), 0.0f);
    SDL_JoystickSetVirtualButton(pads[second], SDL_CONTROLLER_BUTTON_B, 0);
    run(1);
    SDL_JoystickSetVirtualButton(pads[second], SDL_CONTROLLER_BUTTON_B, 1);
    run(2);
    EXPECT_TRUE(engine->input().key("joystick button 1"));
}

}  // namespace
}  // namespace av::test
