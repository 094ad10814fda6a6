#pragma once
// Turns the window system's events into the game's input: keys by name, the axes
// "Horizontal", "Vertical", "Mouse X" and "Mouse Y", mouse and touch drags, and gamepads
// through SDL's game-controller API (plugged in at any time; the first one still plugged in
// drives). Events gathered between frames become a frame's state at its input moment.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/math/Math.hpp"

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
};

class EventPump {
public:
    // What the widgets hold this frame: typing goes to a text field, a drag began on a widget.
    struct UiFocus {
        bool keyboard = false;
        bool pointer = false;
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
    void widgetsSawPointer() { pointer_.pressed = false; }
    // F12 since the last call.
    bool takeScreenshotRequest();
    int gamepadCount() const { return static_cast<int>(pads_.size()); }

    // Degrees of "Mouse X" per window point dragged, and per frame of full stick.
    static constexpr float kDragScale = 0.1f;
    static constexpr float kStickLook = 0.2f;
    static constexpr float kStickDeadZone = 0.15f;

private:
    void addGamepad(int deviceIndex);
    void removeGamepad(SDL_JoystickID id, Engine& engine);
    SDL_GameController* drivingPad() const { return pads_.empty() ? nullptr : pads_.front(); }

    std::vector<SDL_GameController*> pads_;  // in the order they were plugged in
    std::set<std::string> held_;             // keyboard keys the axes read
    std::set<std::string> padHeld_;          // buttons of the driving pad
    std::map<SDL_FingerID, Vec2> fingers_;   // window points
    float dragX_ = 0.0f, dragY_ = 0.0f;
    bool dragging_ = false;
    bool screenshot_ = false;
    Pointer pointer_;
};

}  // namespace av
