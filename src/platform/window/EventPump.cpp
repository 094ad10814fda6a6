/*
 * Drains SDL's event queue and turns it into key presses, a pointer for the widgets, pad commands
 * and axes. pump() brings the cover state up to date, hands each event to the widgets and then to
 * handle(), repeats a held D-pad direction and ends with publishAxes(). Key and button changes
 * reach Input while their event is handled; drags and wheel turns are summed until publishAxes()
 * spends them. held_ and padHeld_ go on recording under a cover, so followCover() can press again
 * what is still held. widgetsSawPointer() must follow the widgets' look at pointer(), or a press
 * is never used up.
 */
#include "platform/window/EventPump.hpp"

#include <algorithm>
#include <cmath>

#include "platform/ads/LocalAdNetwork.hpp"
#include "platform/app/Engine.hpp"
#include "platform/ui/Button.hpp"
#include "platform/window/KeyNames.hpp"
#include "platform/window/Window.hpp"

namespace av {

namespace {

float stick(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    if (!pad) return 0.0f;
    const float v = SDL_GameControllerGetAxis(pad, axis) / 32767.0f;
    // A raw 4000 is 0.12, inside the dead zone, and reads 0; past the zone the value is not
    // rescaled, so it starts at 0.15. The clamp is for the far negative end, where -32768 / 32767
    // falls just below -1.
    return std::fabs(v) < EventPump::kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f);
}

// The stronger of two inputs for the same axis.
float stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

// The scene's own way back to the menu, for the pad's Start and Back: the first button marked
// as the way back that can be pressed now.
Button* backButton(Engine& engine) {
    for (Button* b : engine.world().findAllComponents<Button>())
        if (b->role == ButtonRole::Back && b->pressable()) return b;
    return nullptr;
}

void closeCover(Engine& engine) {
    if (auto* ads = engine.system<LocalAdNetwork>()) ads->closeFullScreen();
}

}  // namespace

EventPump::~EventPump() {
    // Each pad has one entry here, so each handle is closed once. This has to happen while SDL's
    // game-controller subsystem is still running, and ~Window gives up its hold on that.
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

bool EventPump::screenCovered(Engine& engine) {
    const auto* ads = engine.system<LocalAdNetwork>();
    // A game without an ad network counts as never covered.
    return ads && ads->cover().has_value();
}

void EventPump::widgetsSawPointer() {
    // Say finger A is down and seen, then B lands: regrab and pressed are set. The next frame
    // shows the lift, and this call clears regrab and widgetsSawDown_ but keeps pressed. The frame
    // after shows B's press, and the call then uses it up. A tap that went down and up between two
    // frames has only pressed set, and it counts as seen down too.
    widgetsSawDown_ = !pointer_.regrab && (pointer_.down || pointer_.pressed);
    // A regrab keeps its press for the frame after the one that showed the lift.
    if (pointer_.regrab) pointer_.regrab = false;
    else pointer_.pressed = false;
}

void EventPump::pointerPressed(Vec2 at, bool touch) {
    // The widgets saw the pointer down last frame (another finger, or a lift and a press
    // between two frames): they must see it up once, or this press would not count.
    if (widgetsSawDown_) pointer_.regrab = true;
    pointer_.x = at.x, pointer_.y = at.y;
    pointer_.down = pointer_.pressed = true;
    pointer_.touch = touch;
}

std::vector<Vec2> EventPump::holds() const {
    std::vector<Vec2> out;
    for (const auto& [id, finger] : fingers_) out.push_back(finger.at);
    // A finger also moves SDL's mouse: count the mouse only when it is one.
    if (pointer_.down && !pointer_.touch) out.emplace_back(pointer_.x, pointer_.y);
    return out;
}

std::vector<PadCommand> EventPump::takePadCommands() {
    std::vector<PadCommand> out;
    // The swap empties the queue, so each command is handed out once and in order.
    out.swap(padCommands_);
    return out;
}

// The pointer's hand is back on the mouse or the screen: the pad's focus hides.
void EventPump::pointerUsed() {
    // A run of mouse moves adds one entry, not one for each event. A Pointer after a pad command
    // is still added, because the order decides whether the focus ends up shown or hidden.
    if (padCommands_.empty() || padCommands_.back() != PadCommand::Pointer) padCommands_.push_back(PadCommand::Pointer);
}

bool EventPump::takeScreenshotRequest() {
    const bool wanted = screenshot_;
    // Several F12 presses between two calls make one request.
    screenshot_ = false;
    return wanted;
}

void EventPump::pump(Engine& engine, Window& window, const UiFocus& ui, const UiHook& toUi) {
    // An ad can open or close between frames without any event, so the state is checked before the
    // queue is read.
    followCover(engine);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (toUi) toUi(event);
        handle(event, engine, window, ui);
    }
    // Otherwise a D-pad direction held as the cover came up would go on moving the focus behind
    // it. The repeat does not resume when the cover goes; that takes a new press.
    if (covered_) padRepeat_.reset();
    repeatPad(engine.time().deltaTime);
    publishAxes(engine);
}

void EventPump::repeatPad(float dt) {
    if (!padRepeat_) return;
    padRepeat_->wait -= dt;
    // A long frame repeats once, not a burst.
    if (padRepeat_->wait > 0.0f) return;
    padCommands_.push_back(padRepeat_->command);
    // What a frame overshot shortens the next wait: with 0.02 s left, a 0.05 s frame takes wait to
    // -0.03, repeats, and leaves 0.09. After a 1 s frame the sum would still be negative, so it is
    // raised to 0 and the backlog is dropped.
    padRepeat_->wait = std::max(padRepeat_->wait + kRepeatEvery, 0.0f);
}

bool EventPump::offWidgets(Vec2 at, const UiFocus& ui, bool covered) const {
    // Under a cover no place counts as off the widgets, so no look around and no mouse key can
    // begin.
    if (covered) return false;
    return ui.widgetAt ? !ui.widgetAt(at) : !ui.pointer;
}

void EventPump::handle(const SDL_Event& event, Engine& engine, Window& window, const UiFocus& ui) {
    Input& input = engine.input();
    // Checked for each event, since an earlier one in the same batch may have closed the cover.
    // The copy in covered then holds for the whole event, even if handling it closes the cover.
    followCover(engine);
    const bool covered = covered_;
    switch (event.type) {
        case SDL_QUIT: engine.application().quit(); break;
        case SDL_WINDOWEVENT:
            // A phone can kill a game in the background: put the settings on disk first.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine.store().commitNow();
            // Moves the pointer to its far-off starting place so that no widget stays under it.
            // With the button down it stays, since a drag may leave the window and come back.
            if (event.window.event == SDL_WINDOWEVENT_LEAVE && !pointer_.down) pointer_.x = pointer_.y = -1e9f;
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Must come before size() is read below, which may answer from the figure stored
                // here.
                window.refreshSize();
                // The next start opens the window as the player left it.
                if (!window.fullScreen()) {
                    engine.store().setInt("JanelaLargura", window.size().width);
                    engine.store().setInt("JanelaAltura", window.size().height);
                }
            }
            break;
        case SDL_KEYDOWN: {
            // The system's key repeat is dropped: a held key is one press until it is lifted.
            if (event.key.repeat) break;
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_F11 || (key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) {
                window.toggleFullScreen();
                engine.store().setInt("TelaCheia", window.fullScreen() ? 1 : 0);
            }
            // F11, Alt+Return and F12 are tested above the typing check, so they work in a text
            // field and under a cover too.
            if (key == SDLK_F12) screenshot_ = true;
            if (ui.keyboard && !covered) break;  // typing in a field is not driving
            const std::string name = keyName(key);
            if (name.empty()) break;
            // Breaks before held_ is touched. If "escape" were recorded, followCover() would press
            // it for the game as soon as the cover went.
            if (covered && name == "escape") {
                closeCover(engine);  // and the game never sees it
                break;
            }
            // Recorded under a cover as well, though Input is not told: followCover() presses it
            // later if it is still down.
            held_.insert(name);
            if (!covered) input.pressKey(name);
            break;
        }
        case SDL_KEYUP: {
            const std::string name = keyName(event.key.keysym.sym);
            // Lifts of keys that never got into held_, such as those typed in a field or the
            // Escape that closed a cover, end here. A key held since before the typing began is
            // still let go.
            if (name.empty() || !held_.count(name)) break;
            held_.erase(name);
            if (!covered) input.releaseKey(name);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as touch events
            pointer_.x = static_cast<float>(event.motion.x);
            pointer_.y = static_cast<float>(event.motion.y);
            pointer_.touch = false;
            // A motion event that moved nothing must not hide the pad's focus.
            if (event.motion.xrel != 0 || event.motion.yrel != 0) pointerUsed();
            if (dragging_) {
                dragX_ += static_cast<float>(event.motion.xrel);
                dragY_ += static_cast<float>(event.motion.yrel);
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports the opposite sign; turning it back keeps "away from the
            // player" positive.
            wheel_ += event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
            break;
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            pointer_.x = static_cast<float>(event.button.x);
            pointer_.y = static_cast<float>(event.button.y);
            pointer_.touch = false;
            pointerUsed();
            const bool off = offWidgets(Vec2(pointer_.x, pointer_.y), ui, covered);
            if (event.button.button == SDL_BUTTON_LEFT) {
                pointerPressed(Vec2(pointer_.x, pointer_.y), false);
                // Decided once, at the press: a drag that began on a widget never turns the
                // camera, even after it slides off.
                dragging_ = off;
            }
            // A click on a widget is the widget's alone; the game gets the button as a key only
            // off them.
            if (off) input.pressKey(mouseButtonName(event.button.button));
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            pointer_.x = static_cast<float>(event.button.x);
            pointer_.y = static_cast<float>(event.button.y);
            if (event.button.button == SDL_BUTTON_LEFT) {
                pointer_.down = false;
                dragging_ = false;
            }
            // Sent wherever the pointer is now, so a button pressed off the widgets and lifted
            // over one is not left down.
            input.releaseKey(mouseButtonName(event.button.button));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: handleFinger(event, window, ui, covered); break;
        // SDL gives a device index when a pad is added but an instance id when it is removed, so
        // the two calls take different numbers.
        case SDL_CONTROLLERDEVICEADDED: addGamepad(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: removeGamepad(event.cdevice.which, engine); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: handlePadButton(event, engine, covered); break;
        default: break;
    }
}

void EventPump::handleFinger(const SDL_Event& event, Window& window, const UiFocus& ui, bool covered) {
    const Size2 size = window.size();
    const SDL_FingerID id = event.tfinger.fingerId;
    // SDL gives touches as fractions of the window: 0.5 across a window 1280 wide is 640.
    const Vec2 at(event.tfinger.x * size.width, event.tfinger.y * size.height);
    const bool pointing = pointerFinger_ && *pointerFinger_ == id;
    if (event.type == SDL_FINGERDOWN) {
        pointerUsed();
        fingers_[id] = Finger{at, offWidgets(at, ui, covered)};
        // The newest finger points: a tap with a second finger while the first holds a pedal
        // still presses the button under it.
        pointerFinger_ = id;
        pointerPressed(at, true);
        return;
    }
    auto it = fingers_.find(id);
    // The step is measured from the finger's last place, so that place may only be updated below.
    // A lift adds its final step too. Whether a finger looks was settled when it landed.
    if (it != fingers_.end() && it->second.looks && !covered) {
        dragX_ += at.x - it->second.at.x;
        dragY_ += at.y - it->second.at.y;
    }
    if (pointing) pointer_.x = at.x, pointer_.y = at.y;
    if (event.type == SDL_FINGERMOTION) {
        if (it != fingers_.end()) it->second.at = at;
        return;
    }
    if (it != fingers_.end()) fingers_.erase(it);
    // The pointer does not pass to another finger that is still down; that one goes on counting in
    // holds() only.
    if (pointing) {
        pointer_.down = false;
        pointerFinger_.reset();
    }
}

bool EventPump::isDrivingPad(SDL_JoystickID id) const {
    SDL_GameController* pad = drivingPad();
    return pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
}

void EventPump::handlePadButton(const SDL_Event& event, Engine& engine, bool covered) {
    // Buttons of the other pads are dropped, so padHeld_ only has names from the pad that drives.
    if (!isDrivingPad(event.cbutton.which)) return;
    const std::string name = gamepadButtonName(event.cbutton.button);
    if (name.empty()) return;
    Input& input = engine.input();
    if (event.type == SDL_CONTROLLERBUTTONUP) {
        // erase() gives 0 for a button that was never recorded, such as the one that closed a
        // cover, and Input then hears nothing of its lift.
        if (padHeld_.erase(name) && !covered) input.releaseKey(name);
        // Only the repeating button's own lift ends the repeat: with Up held and then Right
        // pressed, Right repeats, and lifting Up changes nothing.
        if (padRepeat_ && padRepeat_->button == event.cbutton.button) padRepeat_.reset();
        return;
    }
    const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
    // Returns before padHeld_ is touched, so the button that closed the cover is not pressed for
    // the game once the cover is gone.
    if (covered && (button == SDL_CONTROLLER_BUTTON_A || button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_BACK)) {
        closeCover(engine);
        return;
    }
    padHeld_.insert(name);
    if (covered) return;
    input.pressKey(name);
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: padCommands_.push_back(PadCommand::Up); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: padCommands_.push_back(PadCommand::Down); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: padCommands_.push_back(PadCommand::Left); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: padCommands_.push_back(PadCommand::Right); break;
        case SDL_CONTROLLER_BUTTON_A: padCommands_.push_back(PadCommand::Press); break;
        case SDL_CONTROLLER_BUTTON_B: padCommands_.push_back(PadCommand::Back); break;
        default: break;
    }
    const bool dpad = button == SDL_CONTROLLER_BUTTON_DPAD_UP || button == SDL_CONTROLLER_BUTTON_DPAD_DOWN ||
                      button == SDL_CONTROLLER_BUTTON_DPAD_LEFT || button == SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
    // back() is the direction the switch just queued, so nothing may be queued between the two.
    if (dpad) padRepeat_ = PadRepeat{event.cbutton.button, padCommands_.back(), kRepeatDelay};
    // Start and Back take the player back to the menu where the scene marks a way there.
    if (button == SDL_CONTROLLER_BUTTON_START || button == SDL_CONTROLLER_BUTTON_BACK)
        if (Button* back = backButton(engine)) engine.queuePress(*back);
}

void EventPump::followCover(Engine& engine) {
    const bool covered = screenCovered(engine);
    // Only a change acts. Without this, every call would press or release all held keys again.
    if (covered == covered_) return;
    covered_ = covered;
    Input& input = engine.input();
    // The sets themselves stay as they are; only Input is told. A key lifted under the cover has
    // left its set by the time the cover goes, so it is not pressed again.
    for (const auto* keys : {&held_, &padHeld_})
        for (const auto& name : *keys) covered ? input.releaseKey(name) : input.pressKey(name);
    if (covered) {
        // A look around that began before the cover ends with it.
        dragging_ = false;
        // A finger that stays down through the cover does not turn the camera afterwards until it
        // lifts and lands again.
        for (auto& [id, finger] : fingers_) finger.looks = false;
        dragX_ = dragY_ = 0.0f;
    }
}

void EventPump::addGamepad(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // SDL can announce a pad twice (at start and on plug-in): keep one handle.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    for (SDL_GameController* p : pads_)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) {
            // Opening an open pad returns the same handle with one more reference, so this gives
            // back the extra one and leaves the pad open.
            SDL_GameControllerClose(pad);
            return;
        }
    pads_.push_back(pad);
}

void EventPump::removeGamepad(SDL_JoystickID id, Engine& engine) {
    for (size_t i = 0; i < pads_.size(); ++i) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[i])) != id) continue;
        // The front pad drives, and erasing it below moves the next one up. Under a cover its
        // buttons have already been let go. Buttons the next pad holds at that moment count only
        // once they are pressed again.
        if (i == 0) {
            // The driving pad went: let go of what it held; the next one drives.
            if (!covered_)
                for (const auto& name : padHeld_) engine.input().releaseKey(name);
            padHeld_.clear();
            padRepeat_.reset();
        }
        SDL_GameControllerClose(pads_[i]);
        pads_.erase(pads_.begin() + static_cast<long>(i));
        return;
    }
}

void EventPump::publishAxes(Engine& engine) {
    followCover(engine);
    Input& input = engine.input();
    if (covered_) {
        // Dropping the drag and wheel sums here keeps movement made under the cover from jerking
        // the camera when it goes.
        for (const char* axis : {"Vertical", "Horizontal", "Mouse X", "Mouse Y", "Mouse ScrollWheel"}) input.setAxis(axis, 0.0f);
        dragX_ = dragY_ = wheel_ = 0.0f;
        return;
    }
    auto held = [this](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (held_.count(n)) return true;
        return false;
    };
    // Opposite keys cancel: "w" and "s" together give 0.
    const float keysVertical = (held({"w", "up"}) ? 1.0f : 0.0f) - (held({"s", "down"}) ? 1.0f : 0.0f);
    const float keysHorizontal = (held({"d", "right"}) ? 1.0f : 0.0f) - (held({"a", "left"}) ? 1.0f : 0.0f);
    SDL_GameController* pad = drivingPad();
    const float triggers = stick(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) - stick(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    // SDL's stick y grows downwards, hence the minus: pushed forward it is positive. Both triggers
    // pulled fully cancel to 0, which leaves the stick in charge.
    const float padVertical = stronger(-stick(pad, SDL_CONTROLLER_AXIS_LEFTY), triggers);

    // Keys come first and win a tie; a half-pushed stick loses to a held key's 1.
    input.setAxis("Vertical", stronger(keysVertical, padVertical));
    input.setAxis("Horizontal", stronger(keysHorizontal, stick(pad, SDL_CONTROLLER_AXIS_LEFTX)));
    // Screen y grows downwards; "Mouse Y" grows upwards.
    input.setAxis("Mouse X", dragX_ * kDragScale + stick(pad, SDL_CONTROLLER_AXIS_RIGHTX) * kStickLook);
    // Dragging 30 points up makes dragY_ -30 and the axis 3.0; the stick pushed fully up adds 0.2
    // each frame.
    input.setAxis("Mouse Y", -dragY_ * kDragScale - stick(pad, SDL_CONTROLLER_AXIS_RIGHTY) * kStickLook);
    // A tenth a notch, away from the player positive.
    input.setAxis("Mouse ScrollWheel", wheel_ * 0.1f);
    // Each movement counts in one frame only.
    dragX_ = dragY_ = wheel_ = 0.0f;
}

}  // namespace av
