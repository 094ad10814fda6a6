#pragma once
// Turns the window system's events into the game's input: keys by name, the axes
// "Horizontal", "Vertical", "Mouse X" and "Mouse Y", mouse and touch drags, and gamepads
// through SDL's game-controller API (plugged in at any time; the first one still plugged in
// drives). Events gathered between frames become a frame's state at its input moment.
//
// Fingers are read from SDL's touch events only (SDL's mouse made from the first finger is
// ignored): every finger holds where it is, a finger that goes down off the widgets looks
// around, and the latest finger to go down is the widgets' pointer.
//
// While a full-screen ad covers the screen the game gets nothing: keys, pad buttons and
// sticks are let go and held back (the player cannot see the road), presses and drags reach
// only the cover. Escape (a phone's back button) and the pad's B or Back close the cover as
// its close control does, and so does A (the pad's press of the control it shows). Once it is
// gone, keys and buttons still held count again.
//
// The driving pad's D-pad, A and B also go to the widgets as commands (moving a focus,
// pressing, closing a panel: see PadFocus); a mouse press, mouse move or finger hides that
// focus. A D-pad direction held repeats its move. The pad's buttons are keys for the game as
// before.
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/math/Math.hpp"
#include "platform/ui/draw/PadFocus.hpp"

namespace av {

class Engine;
class Window;

// The pointer as the widgets see it, in window points.
struct Pointer {
    float x = -1e9f;
    float y = -1e9f;
    bool down = false;
    bool pressed = false;  // went down since the widgets last looked: a quick tap still counts
    bool touch = false;    // the last pointer event came from a finger
    // A press came while the widgets last saw the pointer down (another finger holds, or it
    // lifted and went down again between two frames): they see it lift for a frame first,
    // so the new press is one of its own.
    bool regrab = false;
};

class EventPump {
public:
    // What the widgets hold this frame: typing goes to a text field, a drag began on a widget.
    struct UiFocus {
        bool keyboard = false;
        bool pointer = false;
        // Whether a window point is on a widget as last drawn; a drag that starts there is
        // not a look around. Without it, `pointer` decides.
        std::function<bool(Vec2)> widgetAt;
    };
    using UiHook = std::function<void(const SDL_Event&)>;

    EventPump() = default;
    ~EventPump();
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Every pending event: to the widgets through toUi, and to the game's input.
    void pump(Engine& engine, Window& window, const UiFocus& ui, const UiHook& toUi);
    // Handles one event as pump does (tests feed events through here).
    void handle(const SDL_Event& event, Engine& engine, Window& window, const UiFocus& ui);
    // Sets the frame's axes from what is held; pump ends with it.
    void publishAxes(Engine& engine);

    const Pointer& pointer() const { return pointer_; }
    // Every place held down now, in window points: each finger on a touch screen, and the
    // mouse while its left button is down. Held buttons (pedals) look at all of them.
    std::vector<Vec2> holds() const;
    void widgetsSawPointer();
    // F12 since the last call.
    bool takeScreenshotRequest();
    int gamepadCount() const { return static_cast<int>(pads_.size()); }
    // What the pad and the pointer asked of the widgets' focus since the last call, in order.
    std::vector<PadCommand> takePadCommands();

    // Degrees of "Mouse X" per window point dragged, and per frame of full stick.
    static constexpr float kDragScale = 0.1f;
    static constexpr float kStickLook = 0.2f;
    static constexpr float kStickDeadZone = 0.15f;

    // True while a full-screen ad covers the screen.
    static bool screenCovered(Engine& engine);

private:
    struct Finger {
        Vec2 at;
        bool looks = false;  // went down off the widgets: its moves turn the camera
    };
    void addGamepad(int deviceIndex);
    void removeGamepad(SDL_JoystickID id, Engine& engine);
    SDL_GameController* drivingPad() const { return pads_.empty() ? nullptr : pads_.front(); }
    bool isDrivingPad(SDL_JoystickID id) const;
    void handleFinger(const SDL_Event& event, Window& window, const UiFocus& ui, bool covered);
    void handlePadButton(const SDL_Event& event, Engine& engine, bool covered);
    bool offWidgets(Vec2 at, const UiFocus& ui, bool covered) const;
    void pointerPressed(Vec2 at, bool touch);
    void pointerUsed();
    // Lets the game's keys go when a cover comes up and presses the ones still held when it goes.
    void followCover(Engine& engine);

    std::vector<SDL_GameController*> pads_;  // in the order they were plugged in
    std::set<std::string> held_;             // keyboard keys held, as the axes read them
    std::set<std::string> padHeld_;          // buttons of the driving pad
    std::map<SDL_FingerID, Finger> fingers_; // window points
    std::optional<SDL_FingerID> pointerFinger_;
    float dragX_ = 0.0f, dragY_ = 0.0f;
    float wheel_ = 0.0f;  // notches turned since the last frame
    bool dragging_ = false;
    bool screenshot_ = false;
    bool covered_ = false;                   // as the game's input last knew it
    bool widgetsSawDown_ = false;
    Pointer pointer_;
    std::vector<PadCommand> padCommands_;
    // A held D-pad direction repeats, as a held key does: after a pause, then steadily.
    static constexpr float kRepeatDelay = 0.4f, kRepeatEvery = 0.12f;
    struct PadRepeat {
        Uint8 button;
        PadCommand command;
        float wait;
    };
    std::optional<PadRepeat> padRepeat_;
    void repeatPad(float dt);
};

}  // namespace av
