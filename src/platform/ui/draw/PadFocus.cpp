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

// Widgets a filled panel drawn later lies over cannot be clicked, nor focused.
std::vector<bool> coveredItems(const std::vector<UiItem>& items) {
    std::vector<bool> covered(items.size(), false);
    for (size_t j = 0; j < items.size(); ++j) {
        if (items[j].kind != WidgetKind::Panel || static_cast<const UiRect&>(*items[j].widget).color.a <= 0.0f) continue;
        for (size_t i = 0; i < j; ++i) covered[i] = covered[i] || items[j].box.contains(centre(items[i].box));
    }
    return covered;
}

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
    return horizontal(d) ? a.min.y < b.max.y && b.min.y < a.max.y : a.min.x < b.max.x && b.min.x < a.max.x;
}

}  // namespace

std::vector<PadFocus::Target> PadFocus::targets(const std::vector<UiItem>& items) {
    const std::vector<bool> covered = coveredItems(items);
    std::vector<Target> out;
    for (size_t i = 0; i < items.size(); ++i) {
        const UiItem& item = items[i];
        if (covered[i] || item.box.width() <= 0.0f || item.box.height() <= 0.0f) continue;
        if (item.kind == WidgetKind::Button && !heldControlOf(static_cast<const Button&>(*item.widget)))
            out.push_back(Target{item.widget, item.box, false});
        else if (item.kind == WidgetKind::Slider)
            out.push_back(Target{item.widget, item.box, true});
    }
    return out;
}

void PadFocus::focus(const Target& t) {
    focused_ = Ref<Component>(t.widget);
    box_ = t.box;
}

std::optional<UiBox> PadFocus::shownBox() const {
    if (!shown()) return std::nullopt;
    return box_;
}

void PadFocus::move(PadCommand d, const std::vector<Target>& all) {
    const Vec2 from = centre(box_);
    const Target* best = nullptr;
    bool bestAcross = false;
    float bestDistance = FLT_MAX;
    for (const Target& t : all) {
        if (t.widget == focused_.tryGet()) continue;
        const Vec2 to = centre(t.box);
        if (along(d, to - from) < 0.5f) continue;
        // Those in line with the focus first, then the nearest.
        const bool across = overlapAcross(d, box_, t.box);
        const float distance = glm::distance(from, to);
        if (!best || (across && !bestAcross) || (across == bestAcross && distance < bestDistance)) {
            best = &t;
            bestAcross = across;
            bestDistance = distance;
        }
    }
    if (best) focus(*best);
}

void PadFocus::step(Engine& engine, PadCommand d) {
    auto& slider = static_cast<Slider&>(*focused_.tryGet());
    if (!slider.interactable || !slider.isActiveAndEnabled()) return;
    float tenth = std::fabs(slider.maxValue - slider.minValue) / 10.0f;
    if (slider.wholeNumbers) tenth = std::max(1.0f, std::round(tenth));
    const float value = slider.value() + (d == PadCommand::Right ? tenth : -tenth);
    engine.runStep(slider, "value changed", [&slider, value] { slider.setValue(value); });
}

void PadFocus::apply(Engine& engine, const std::vector<UiItem>& items, const std::vector<PadCommand>& commands) {
    const std::vector<Target> all = targets(items);
    const auto current = [&]() -> const Target* {
        for (const Target& t : all)
            if (focused_.valid() && t.widget == focused_.tryGet()) return &t;
        return nullptr;
    };
    if (const Target* t = current()) {
        box_ = t->box;  // it may have moved with a resize
    } else if (focused_.raw()) {
        // Gone (its panel closed, the scene changed): the nearest one left takes over.
        const Target* nearest = nullptr;
        for (const Target& t : all)
            if (!nearest || glm::distance(centre(t.box), centre(box_)) < glm::distance(centre(nearest->box), centre(box_)))
                nearest = &t;
        if (nearest) {
            focus(*nearest);
        } else {
            focused_ = nullptr;
            shown_ = false;
        }
    }

    for (const PadCommand command : commands) {
        if (command == PadCommand::Pointer) {
            shown_ = false;
            continue;
        }
        if (command == PadCommand::Back) {
            // The topmost "Fechar" that can be pressed: the panel open over the others.
            const std::vector<bool> covered = coveredItems(items);
            for (size_t i = items.size(); i-- > 0;) {
                if (items[i].kind != WidgetKind::Button || covered[i]) continue;
                auto& button = static_cast<Button&>(*items[i].widget);
                if (button.pressable() && buttonCaption(items[i]) == "Fechar") {
                    engine.queuePress(button);
                    break;
                }
            }
            continue;
        }
        if (!shown()) {
            // The first touch of the pad shows where the focus is before it does anything.
            if (!current()) {
                const Target* first = nullptr;
                for (const Target& t : all)
                    if (!first || glm::length(t.box.min) < glm::length(first->box.min)) first = &t;
                if (first) focus(*first);
            }
            shown_ = focused_.valid();
            continue;
        }
        const Target* now = current();
        if (!now) continue;
        if (command == PadCommand::Press) {
            if (!now->slider) {
                auto& button = static_cast<Button&>(*now->widget);
                if (button.pressable()) engine.queuePress(button);
            }
        } else if (now->slider && horizontal(command)) {
            step(engine, command);
        } else {
            move(command, all);
        }
    }
}

}  // namespace av
