/*
 * Moves a gamepad's focus over the widgets on screen and turns its commands into presses, slider
 * steps and typing requests. Each call to apply first gathers the widgets that can take focus,
 * then lets follow repair the focus after scene, panel or layout changes, and only then runs the
 * commands in order. The focused widget and its last box are kept between calls, with the previous
 * targets and panels to compare against. Presses and slider moves are queued on the engine, not
 * carried out here.
 */
#include "platform/ui/draw/PadFocus.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiRect.hpp"

namespace av {

namespace {

Vec2 centre(const UiBox& b) { return (b.min + b.max) * 0.5f; }

// The panel a widget sits in: its nearest parent with a rectangle of its own.
const GameObject* containerOf(const Component& widget) {
    for (const GameObject* p = widget.gameObject().parent(); p; p = p->parent())
        if (p->getComponent<UiRect>()) return p;
    return nullptr;
}

// Widgets a filled panel drawn later lies over cannot be clicked, nor focused.
std::vector<bool> coveredItems(const std::vector<UiItem>& items) {
    // Relies on the items being in drawing order: a panel covers only those before it, and only
    // when their centre lies inside its box. A fully transparent panel covers nothing.
    std::vector<bool> covered(items.size(), false);
    for (size_t j = 0; j < items.size(); ++j) {
        if (items[j].kind != WidgetKind::Panel || static_cast<const UiRect&>(*items[j].widget).color.a <= 0.0f) continue;
        for (size_t i = 0; i < j; ++i) covered[i] = covered[i] || items[j].box.contains(centre(items[i].box));
    }
    return covered;
}

// How far `v` goes in the direction of travel, negative when it goes the other way. Screen y grows
// downwards, so Up turns the sign.
float along(PadCommand d, Vec2 v) {
    switch (d) {
        case PadCommand::Up: return -v.y;
        case PadCommand::Down: return v.y;
        case PadCommand::Left: return -v.x;
        default: return v.x;
    }
}

bool horizontal(PadCommand d) { return d == PadCommand::Left || d == PadCommand::Right; }

// Whether two boxes share some of the axis across the direction of travel.
bool overlapAcross(PadCommand d, const UiBox& a, const UiBox& b) {
    // For Left and Right the vertical spans are compared: 0 to 40 and 30 to 70 overlap, while 0 to
    // 40 and 40 to 80 merely touch and do not count.
    return horizontal(d) ? a.min.y < b.max.y && b.min.y < a.max.y : a.min.x < b.max.x && b.min.x < a.max.x;
}

}  // namespace

std::vector<PadFocus::Target> PadFocus::targets(const std::vector<UiItem>& items) {
    const std::vector<bool> covered = coveredItems(items);
    std::vector<Target> out;
    for (size_t i = 0; i < items.size(); ++i) {
        const UiItem& item = items[i];
        if (covered[i] || item.box.width() <= 0.0f || item.box.height() <= 0.0f) continue;
        if (item.kind == WidgetKind::Button) {
            const auto& button = static_cast<const Button&>(*item.widget);
            // Buttons for which heldControlOf finds a control are left out of the focus.
            if (!heldControlOf(button)) out.push_back(Target{item.widget, item.box, item.kind, button.primary});
        } else if (item.kind == WidgetKind::Slider || item.kind == WidgetKind::Field) {
            out.push_back(Target{item.widget, item.box, item.kind, false});
        }
    }
    return out;
}

// A primary target beats the others; between equals, the one whose top-left corner is nearest the
// screen's origin wins. Null when the list is empty.
const PadFocus::Target* PadFocus::startOf(const std::vector<const Target*>& among) {
    const Target* best = nullptr;
    for (const Target* t : among) {
        if (!best || (t->primary && !best->primary) ||
            (t->primary == best->primary && glm::length(t->box.min) < glm::length(best->box.min)))
            best = t;
    }
    return best;
}

// Hands over the field chosen with Press and clears it, so one press gives one request. Null when
// there is none or the field is gone.
Component* PadFocus::takeTypingRequest() {
    Component* field = typing_.tryGet();
    typing_ = nullptr;
    return field;
}

// The cases are tried in order and the first that applies ends the search: a new scene, a return
// to the opener, a newly opened panel, a focus still present, and last a replacement for one that
// is gone.
void PadFocus::follow(Engine& engine, const std::vector<Target>& all) {
    const auto seen = [](const std::vector<const void*>& list, const void* p) {
        return std::find(list.begin(), list.end(), p) != list.end();
    };
    const auto findTarget = [&all](const Component* c) -> const Target* {
        for (const Target& t : all)
            if (c && t.widget == c) return &t;
        return nullptr;
    };
    // Kept as plain addresses, which `seen` compares but never follows, so entries for destroyed
    // objects do no harm.
    std::vector<const void*> targets, containers;
    std::vector<const Target*> every, fresh, inNewPanel;
    for (const Target& t : all) {
        const GameObject* container = containerOf(*t.widget);
        every.push_back(&t);
        targets.push_back(t.widget);
        containers.push_back(container);
        if (seen(lastTargets_, t.widget)) continue;
        fresh.push_back(&t);
        // A panel opened: a widget whose panel showed none the frame before.
        if (container && !seen(lastContainers_, container)) inNewPanel.push_back(&t);
    }
    const Target* current = findTarget(focused_.tryGet());
    const bool newScene = engine.scenes().activeScene() != scene_;
    scene_ = engine.scenes().activeScene();
    // Replaced once the loop above has compared against the old lists, and before any return
    // below, so the next call compares with this one.
    lastTargets_ = targets;
    lastContainers_ = containers;

    if (newScene) {
        opener_ = nullptr;
        if (const Target* start = startOf(every)) focus(*start);
        else focused_ = nullptr;
        return;
    }
    if (!current && focused_.raw()) {
        // The panel it was in closed: back to the button that opened it.
        if (const Target* back = findTarget(opener_.tryGet())) {
            focus(*back);
            opener_ = nullptr;
            return;
        }
    }
    if (const Target* into = startOf(inNewPanel)) {
        // The opener may have been hidden with the panel's opening, in this very frame.
        opener_ = focused_;
        focus(*into);
        return;
    }
    if (current) {
        box_ = current->box;  // it may have moved with a resize
        return;
    }
    // Nothing was focused before, so nothing is chosen here; apply picks a start when the pad is
    // first used.
    if (!focused_.raw()) return;
    // Gone: into what came up in its place, else the nearest one left.
    const Target* next = startOf(fresh);
    // box_ still holds the place of the lost widget, so nearness is measured from there.
    if (!next)
        for (const Target& t : all)
            if (!next || glm::distance(centre(t.box), centre(box_)) < glm::distance(centre(next->box), centre(box_))) next = &t;
    if (next) {
        focus(*next);
    } else {
        focused_ = nullptr;
        shown_ = false;
    }
}

void PadFocus::focus(const Target& t) {
    focused_ = Ref<Component>(t.widget);
    box_ = t.box;
}

std::optional<UiBox> PadFocus::shownBox() const {
    if (!shown()) return std::nullopt;
    return box_;
}

// Looks for the best target in one direction; when there is none, the focus stays where it is.
void PadFocus::move(PadCommand d, const std::vector<Target>& all) {
    const Vec2 from = centre(box_);
    const Target* best = nullptr;
    bool bestAcross = false;
    float bestDistance = FLT_MAX;
    for (const Target& t : all) {
        if (t.widget == focused_.tryGet()) continue;
        const Vec2 to = centre(t.box);
        // A centre must lie at least half a point further that way, which leaves out targets level
        // with the focus or behind it.
        if (along(d, to - from) < 0.5f) continue;
        // Those in line with the focus first, then the nearest.
        const bool across = overlapAcross(d, box_, t.box);
        const float distance = glm::distance(from, to);
        // Going right, a target 300 away in the same row beats one 50 away on a slant; distance
        // decides only between two of the same sort.
        if (!best || (across && !bestAcross) || (across == bestAcross && distance < bestDistance)) {
            best = &t;
            bestAcross = across;
            bestDistance = distance;
        }
    }
    if (best) focus(*best);
}

// The focus must be a live Slider, as the cast is unchecked; apply makes sure of it before
// calling.
void PadFocus::step(PadCommand d) {
    auto& slider = static_cast<Slider&>(*focused_.tryGet());
    if (!slider.interactable || !slider.isActiveAndEnabled()) return;
    float tenth = std::fabs(slider.maxValue - slider.minValue) / 10.0f;
    // A 0 to 1 slider moves by 0.1. With whole numbers from 0 to 4 the tenth is 0.4, which rounds
    // to 0, so the floor of 1 keeps the slider moving.
    if (slider.wholeNumbers) tenth = std::max(1.0f, std::round(tenth));
    const float value = slider.value() + (d == PadCommand::Right ? tenth : -tenth);
    // May lie past either end; setValue clamps it when the queue is run.
    slider.queueValue(value);
}

void PadFocus::apply(Engine& engine, const std::vector<UiItem>& items, const std::vector<PadCommand>& commands) {
    const std::vector<Target> all = targets(items);
    const auto current = [&]() -> const Target* {
        for (const Target& t : all)
            if (focused_.valid() && t.widget == focused_.tryGet()) return &t;
        return nullptr;
    };
    // Must come before the commands: they act on the focused widget, which may have closed or
    // moved since the last call.
    follow(engine, all);

    for (const PadCommand command : commands) {
        if (command == PadCommand::Pointer) {
            // Hides the mark but keeps the focus, so the pad later resumes from the same widget.
            shown_ = false;
            continue;
        }
        if (command == PadCommand::Back) {
            // The topmost way out that can be pressed: the panel open over the others.
            const std::vector<bool> covered = coveredItems(items);
            // From the last drawn to the first, stopping at the first close button that is
            // uncovered and pressable. It works whether or not the focus is shown, and leaves the
            // focus alone.
            for (size_t i = items.size(); i-- > 0;) {
                if (items[i].kind != WidgetKind::Button || covered[i]) continue;
                auto& button = static_cast<Button&>(*items[i].widget);
                if (button.role == ButtonRole::Close && button.pressable()) {
                    engine.queuePress(button);
                    break;
                }
            }
            continue;
        }
        // This command is used up by showing the mark: a Press here presses nothing, and a second
        // one is needed.
        if (!shown()) {
            // The first touch of the pad shows where the focus is before it does anything.
            if (!current()) {
                std::vector<const Target*> every;
                for (const Target& t : all) every.push_back(&t);
                if (const Target* start = startOf(every)) focus(*start);
            }
            shown_ = focused_.valid();
            continue;
        }
        // Looked up anew for each command, since a move earlier in the same list may have changed
        // the focus.
        const Target* now = current();
        if (!now) continue;
        if (command == PadCommand::Press) {
            if (now->kind == WidgetKind::Button) {
                auto& button = static_cast<Button&>(*now->widget);
                if (button.pressable()) engine.queuePress(button);
            } else if (now->kind == WidgetKind::Field) {
                // Only noted here; takeTypingRequest passes it on.
                typing_ = Ref<Component>(now->widget);
            }
        } else if (now->kind == WidgetKind::Slider && horizontal(command)) {
            // Left and Right change a slider's value, so the focus leaves it by Up or Down.
            step(command);
        } else {
            move(command, all);
        }
    }
}

}  // namespace av
