#include "platform/window/EventPump.hpp"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/window/KeyNames.hpp"
#include "platform/window/Window.hpp"

namespace av {

namespace {

float stick(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    if (!pad) return 0.0f;
    const float v = SDL_GameControllerGetAxis(pad, axis) / 32767.0f;
    return std::fabs(v) < EventPump::kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

// The stronger of two inputs for the same axis.
float stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

}  // namespace

EventPump::~EventPump() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

std::vector<Vec2> EventPump::holds() const {
    std::vector<Vec2> out;
    for (const auto& [id, at] : fingers_) out.push_back(at);
    // A finger also moves SDL's mouse: count the mouse only when it is one.
    if (pointer_.down && !pointer_.touch) out.emplace_back(pointer_.x, pointer_.y);
    return out;
}

bool EventPump::takeScreenshotRequest() {
    const bool wanted = screenshot_;
    screenshot_ = false;
    return wanted;
}

void EventPump::pump(Engine& engine, Window& window, const UiFocus& ui, const UiHook& toUi) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (toUi) toUi(event);
        handle(event, engine, window, ui);
    }
    publishAxes(engine);
}

void EventPump::handle(const SDL_Event& event, Engine& engine, Window& window, const UiFocus& ui) {
    Input& input = engine.input();
    switch (event.type) {
        case SDL_QUIT: engine.application().quit(); break;
        case SDL_WINDOWEVENT:
            // A phone can kill a game in the background: put the settings on disk first.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.store().commitNow();
            if (event.window.event == SDL_WINDOWEVENT_LEAVE && !pointer_.down) pointer_.x = pointer_.y = -1e9f;
            break;
        case SDL_KEYDOWN: {
            if (event.key.repeat) break;
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) window.toggleFullScreen();
            if (key == SDLK_F12) screenshot_ = true;
            if (ui.keyboard) break;  // typing in a field is not driving
            const std::string name = keyName(key);
            if (name.empty()) break;
            held_.insert(name);
            input.pressKey(name);
            break;
        }
        case SDL_KEYUP: {
            const std::string name = keyName(event.key.keysym.sym);
            if (name.empty() || !held_.count(name)) break;
            held_.erase(name);
            input.releaseKey(name);
            break;
        }
        case SDL_MOUSEMOTION:
            pointer_.x = static_cast<float>(event.motion.x);
            pointer_.y = static_cast<float>(event.motion.y);
            pointer_.touch = event.motion.which == SDL_TOUCH_MOUSEID;
            if (dragging_) {
                dragX_ += static_cast<float>(event.motion.xrel);
                dragY_ += static_cast<float>(event.motion.yrel);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            pointer_.x = static_cast<float>(event.button.x);
            pointer_.y = static_cast<float>(event.button.y);
            pointer_.touch = event.button.which == SDL_TOUCH_MOUSEID;
            if (event.button.button == SDL_BUTTON_LEFT) {
                pointer_.down = true;
                pointer_.pressed = true;
                dragging_ = !ui.pointer;
            }
            if (!ui.pointer) input.pressKey(mouseButtonName(event.button.button));
            break;
        case SDL_MOUSEBUTTONUP:
            pointer_.x = static_cast<float>(event.button.x);
            pointer_.y = static_cast<float>(event.button.y);
            if (event.button.button == SDL_BUTTON_LEFT) {
                pointer_.down = false;
                dragging_ = false;
            }
            input.releaseKey(mouseButtonName(event.button.button));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION: {
            const Size2 size = window.size();
            fingers_[event.tfinger.fingerId] = Vec2(event.tfinger.x * size.width, event.tfinger.y * size.height);
            break;
        }
        case SDL_FINGERUP: fingers_.erase(event.tfinger.fingerId); break;
        case SDL_CONTROLLERDEVICEADDED: addGamepad(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: removeGamepad(event.cdevice.which, engine); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            SDL_GameController* pad = drivingPad();
            if (!pad || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != event.cbutton.which) break;
            const std::string name = gamepadButtonName(event.cbutton.button);
            if (name.empty()) break;
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                padHeld_.insert(name);
                input.pressKey(name);
            } else if (padHeld_.erase(name)) {
                input.releaseKey(name);
            }
            break;
        }
        default: break;
    }
}

void EventPump::addGamepad(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // SDL can announce a pad twice (at start and on plug-in): keep one handle.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (SDL_GameController* p : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) {
            SDL_GameControllerClose(pad);
            return;
        }
    pads_.push_back(pad);
}

void EventPump::removeGamepad(SDL_JoystickID id, Engine& engine) {
    for (size_t i = 0; i < pads_.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) != id) continue;
        if (i == 0) {
            // The driving pad went: let go of what it held; the next one drives.
            for (const auto& name : padHeld_) engine.input().releaseKey(name);
            padHeld_.clear();
        }
        SDL_GameControllerClose(pads_[i]);
        pads_.erase(pads_.begin() + static_cast<long>(i));
        return;
    }
}

void EventPump::publishAxes(Engine& engine) {
    auto held = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (held_.count(n)) return true;
        return false;
    };
    const float keysVertical = (held({"w", "up"}) ? 1.0f : 0.0f) - (held({"s", "down"}) ? 1.0f : 0.0f);
    const float keysHorizontal = (held({"d", "right"}) ? 1.0f : 0.0f) - (held({"a", "left"}) ? 1.0f : 0.0f);
    SDL_GameController* pad = drivingPad();
    const float triggers = stick(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - stick(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    const float padVertical = stronger(-stick(pad, SDL_CONTROLLER_AXIS_LEFTY), triggers);

    Input& input = engine.input();
    input.setAxis("Vertical", stronger(keysVertical, padVertical));
    input.setAxis("Horizontal", stronger(keysHorizontal, stick(pad, SDL_CONTROLLER_AXIS_LEFTX)));
    // Screen y grows downwards; "Mouse Y" grows upwards.
    input.setAxis("Mouse X", dragX_ * kDragScale + stick(pad, SDL_CONTROLLER_AXIS_RIGHTX) * kStickLook);
    input.setAxis("Mouse Y", -dragY_ * kDragScale - stick(pad, SDL_CONTROLLER_AXIS_RIGHTY) * kStickLook);
    dragX_ = dragY_ = 0.0f;
}

}  // namespace av
