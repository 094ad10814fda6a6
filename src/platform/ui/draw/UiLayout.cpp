#include "platform/ui/draw/UiLayout.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/scene/KindByType.hpp"
#include "platform/scene/World.hpp"
#include "platform/schema/TypeInfo.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiRect.hpp"

namespace av {

float canvasScale(const Vec2& screen, const Vec2& reference, float match) {
    if (reference.x <= 0.0f || reference.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) return 1.0f;
    const float t = std::clamp(match, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x), logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

UiBox placeRect(const UiBox& parent, const UiRect& r, float scale) {
    const Vec2 span = parent.max - parent.min;
    const Vec2 anchorLow = parent.min + r.anchorMin * span;
    const Vec2 anchorHigh = parent.min + r.anchorMax * span;
    const Vec2 size = (anchorHigh - anchorLow) + r.size * scale;
    const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * r.pivot + r.offset * scale;
    UiBox box;
    box.min = pivotAt - r.pivot * size;
    box.max = box.min + size;
    return box;
}

namespace {

// A button's label: a Text on its own object, else the first on a direct child.
Text* labelOf(const Button& button) {
    GameObject& o = button.gameObject();
    if (Text* t = o.getComponent<Text>()) return t;
    for (GameObject* child : o.children())
        if (Text* t = child->getComponent<Text>()) return t;
    return nullptr;
}

class Layout {
public:
    Layout(const Vec2& screen, float uiScale) : screen_{Vec2(0.0f), screen}, uiScale_(uiScale) {}

    const UiBox& screen() const { return screen_; }

    float scaleFor(const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent())
            if (const UiCanvas* c = p->getComponent<UiCanvas>())
                return canvasScale(screen_.max, c->referenceResolution, c->match) * uiScale_;
        return canvasScale(screen_.max, {1280.0f, 720.0f}, 0.5f) * uiScale_;
    }

    // The box of an object that has a UiRect.
    UiBox boxOf(const GameObject& o) {
        auto it = boxes_.find(&o);
        if (it != boxes_.end()) return it->second;
        const UiBox box = placeRect(parentBox(o), *o.getComponent<UiRect>(), scaleFor(o));
        boxes_[&o] = box;
        return box;
    }

    // The nearest parent with a UiRect: the area a widget without one is stacked in (null: the screen).
    static const GameObject* containerOf(const GameObject& o) {
        for (const GameObject* p = o.parent(); p; p = p->parent())
            if (p->getComponent<UiRect>()) return p;
        return nullptr;
    }
    UiBox areaOf(const GameObject* container) { return container ? boxOf(*container) : screen_; }

private:
    UiBox parentBox(const GameObject& o) {
        const GameObject* p = containerOf(o);
        return p ? boxOf(*p) : screen_;
    }

    UiBox screen_;
    float uiScale_;
    std::map<const GameObject*, UiBox> boxes_;
};

float areaOfBox(const UiBox& b) { return std::max(b.width(), 0.0f) * std::max(b.height(), 0.0f); }

bool overlaps(const UiBox& a, const UiBox& b) {
    return a.min.x < b.max.x - 0.5f && b.min.x < a.max.x - 0.5f && a.min.y < b.max.y - 0.5f && b.min.y < a.max.y - 0.5f;
}

bool isAncestor(const GameObject* maybe, const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == maybe) return true;
    return false;
}

// Something already on screen that stacked widgets flow around.
struct Obstacle {
    UiBox box;
    const GameObject* owner;  // its object, or the stacked widget's
};

// One area's stack: columns as wide as fit (at most the usual width), as many as its
// widgets need; on the screen itself each widget moves down past anything already there.
void stack(Layout& layout, const GameObject* container, std::vector<std::pair<UiItem*, float>>& entries,
           std::vector<Obstacle>& obstacles) {
    static const std::vector<Obstacle> kNone;
    const UiBox area = layout.areaOf(container);
    const float s = entries.front().first->scale;
    const float margin = std::min(AutoLayout::kMargin * s, 0.12f * std::min(area.width(), area.height()));
    const float gap = std::min(AutoLayout::kGap * s, margin);
    const float top = area.min.y + margin, bottom = area.max.y - margin;
    const float room = std::max(bottom - top, 1.0f);
    // A little short of room: the widgets get a little shorter (to 70 %) before a second column.
    float tall = 0.0f;
    for (const auto& entry : entries) tall += entry.second * s;
    const float gaps = gap * static_cast<float>(entries.size() - 1);
    const float fits = (room - gaps) / std::max(tall, 1.0f);
    const float squeeze = fits < 1.0f && fits >= 0.7f ? fits * 0.999f : 1.0f;
    int columns = 1;
    float y = 0.0f;
    for (auto& [item, height] : entries) {
        height = std::min(height * s * squeeze, room);
        if (y > 0.0f && y + height > room) {
            ++columns;
            y = 0.0f;
        }
        y += height + gap;
    }
    const float width =
        std::max(std::min(AutoLayout::kColumnWidth * s, (area.width() - margin * (columns + 1)) / columns), 1.0f);
    const float areaSize = areaOfBox(area);
    Vec2 cursor{area.min.x + margin, top};
    auto nextColumn = [&] {
        cursor.x += width + margin;
        cursor.y = top;
    };
    for (auto& [item, height] : entries) {
        const GameObject& o = item->widget->gameObject();
        UiBox slot;
        for (int tries = 0; tries < 64; ++tries) {
            if (cursor.y > top + 0.5f && cursor.y + height > bottom + 0.5f) nextColumn();
            slot = UiBox{cursor, cursor + Vec2(width, height)};
            // Inside a rectangle the scene placed, widgets keep to it; only the screen's own
            // stack flows around what is already there.
            const Obstacle* in = nullptr;
            for (const Obstacle& ob : container ? kNone : obstacles) {
                // Backdrops (half the area or more) and the widget's own parents are not in the way.
                if (ob.owner && isAncestor(ob.owner, o)) continue;
                if (areaOfBox(ob.box) >= 0.5f * areaSize) continue;
                if (overlaps(slot, ob.box)) {
                    in = &ob;
                    break;
                }
            }
            if (!in) break;
            cursor.y = in->box.max.y + gap;
        }
        item->box = slot;
        obstacles.push_back(Obstacle{slot, &o});
        cursor.y = slot.max.y + gap;
    }
}

}  // namespace

Vec2 estimateText(const std::string& text, float points, float wrapWidth) {
    // About half an em a character; UTF-8 continuation bytes are no characters.
    float line = 0.0f, widest = 0.0f;
    int lines = 1;
    const float em = points * 0.55f;
    for (unsigned char c : text) {
        if ((c & 0xC0) == 0x80) continue;
        if (c == '\n' || (wrapWidth > 0.0f && line + em > wrapWidth)) {
            widest = std::max(widest, line);
            line = 0.0f;
            ++lines;
            if (c == '\n') continue;
        }
        line += em;
    }
    return {std::max(widest, line), lines * points * 1.17f};
}

namespace {

// The world's widgets, panels and canvases in its order: a town holds thousands of other
// components, and each type is asked once what it is, not each component on every pass.
std::vector<Component*> widgetParts(const World& world) {
    const auto isPart = [](const Component& c) {
        return dynamic_cast<const UiCanvas*>(&c) || dynamic_cast<const Button*>(&c) || dynamic_cast<const UiRect*>(&c) ||
               dynamic_cast<const Text*>(&c) || dynamic_cast<const InputField*>(&c) || dynamic_cast<const Slider*>(&c);
    };
    KindByType<bool> known;
    std::vector<Component*> parts;
    for (Component* c : world.components()) {
        const bool part = known.of(*c, isPart);
        if (part) parts.push_back(c);
    }
    return parts;
}

}  // namespace

void fitLabelText(UiItem& item, const TextMeasure& measure, float legible) {
    if (item.kind != WidgetKind::Label) return;
    const auto& t = static_cast<const Text&>(*item.widget);
    const std::string shown = t.prefix + t.text;
    const float wrap = std::max(item.box.width(), 1.0f), room = item.box.height();
    float points = std::max(t.fontSize * item.scale, legible);
    const auto fits = [&](float p) {
        const Vec2 e = measure(shown, p, wrap);
        return e.y <= room + 0.5f && e.x <= wrap + 0.5f;
    };
    if (!shown.empty() && !fits(points)) {
        // A smaller text says more than one run over the line under it; at the very least
        // the smallest that still shows letters.
        constexpr float kSmallest = 6.0f;
        float low = std::min(kSmallest, points), high = points;
        if (fits(low)) {
            for (int i = 0; i < 12 && high - low > 0.1f; ++i) {
                const float mid = (low + high) * 0.5f;
                (fits(mid) ? low : high) = mid;
            }
        }
        points = low;
    }
    const Vec2 extent = shown.empty() ? Vec2(0.0f) : measure(shown, points, wrap);
    item.textPoints = points;
    item.textBox.min = {item.box.min.x, item.box.min.y + std::max(0.0f, (room - extent.y) * 0.5f)};
    item.textBox.max = item.textBox.min + extent;
}

std::vector<UiItem> layoutWidgets(const World& world, const Vec2& screen, const TextMeasure& measure, float uiScale,
                                  float legible) {
    std::vector<UiItem> items;
    std::set<const Text*> labels;
    const std::vector<Component*> parts = widgetParts(world);
    // An active exclusive canvas leaves out every widget not under one.
    std::vector<const GameObject*> exclusive;
    for (Component* c : parts)
        if (auto* canvas = dynamic_cast<UiCanvas*>(c); canvas && canvas->exclusive && canvas->isActiveAndEnabled())
            exclusive.push_back(&canvas->gameObject());
    auto shown = [&](const Component* c) {
        if (exclusive.empty()) return true;
        for (const GameObject* root : exclusive)
            if (root == &c->gameObject() || isAncestor(root, c->gameObject())) return true;
        return false;
    };
    for (Component* c : parts)
        if (auto* b = dynamic_cast<Button*>(c); b && b->isActiveAndEnabled())
            if (Text* t = labelOf(*b)) labels.insert(t);

    // First what the scene placed itself: widgets and panels with a UiRect.
    Layout layout(screen, uiScale);
    std::vector<Obstacle> obstacles;
    for (Component* c : parts)
        if (auto* r = dynamic_cast<UiRect*>(c); r && r->isActiveAndEnabled() && shown(r))
            obstacles.push_back(Obstacle{layout.boxOf(r->gameObject()), &r->gameObject()});

    std::vector<float> heights;
    for (Component* c : parts) {
        if (!c->isActiveAndEnabled() || !shown(c)) continue;
        const GameObject& o = c->gameObject();
        UiItem item;
        item.widget = c;
        item.scale = layout.scaleFor(o);
        float height = 0.0f;
        if (auto* b = dynamic_cast<Button*>(c)) {
            item.kind = WidgetKind::Button;
            item.label = labelOf(*b);
            height = std::max(AutoLayout::kButtonHeight, item.label ? item.label->fontSize * 1.6f : 0.0f);
        } else if (auto* t = dynamic_cast<Text*>(c)) {
            if (labels.count(t)) continue;
            item.kind = WidgetKind::Label;
            const float size = std::max(t->fontSize, 1.0f);
            height = size * 1.35f;
            if (!o.getComponent<UiRect>() && !t->text.empty()) {
                // Measured at the size it is drawn, at the widest a column can be, in reference units.
                const float s = item.scale;
                const UiBox area = layout.areaOf(Layout::containerOf(o));
                const float wrap = std::min(AutoLayout::kColumnWidth * s, area.width() - 2 * AutoLayout::kMargin * s);
                const float points = std::max(size * s, legible);
                const float tall = measure(t->prefix + t->text, points, std::max(wrap, 1.0f)).y / s;
                height = std::max(height, tall + points * 0.35f / s);
            }
        } else if (dynamic_cast<InputField*>(c)) {
            item.kind = WidgetKind::Field;
            height = AutoLayout::kFieldHeight;
        } else if (dynamic_cast<Slider*>(c)) {
            item.kind = WidgetKind::Slider;
            height = AutoLayout::kSliderHeight;
        } else if (auto* r = dynamic_cast<UiRect*>(c)) {
            // A bare rectangle is a panel; drawn only when it has a colour.
            if (r->color.a <= 0.0f || o.getComponent<Button>() || o.getComponent<Text>() || o.getComponent<InputField>() ||
                o.getComponent<Slider>())
                continue;
            item.kind = WidgetKind::Panel;
            height = -1.0f;
        } else {
            continue;
        }
        if (o.getComponent<UiRect>()) {
            item.box = layout.boxOf(o);
            height = -1.0f;
        }
        items.push_back(item);
        heights.push_back(height);
    }

    // Then the rest, stacked area by area in the order the areas first appear.
    std::vector<const GameObject*> order;
    std::map<const GameObject*, std::vector<std::pair<UiItem*, float>>> stacks;
    for (size_t i = 0; i < items.size(); ++i) {
        if (heights[i] < 0.0f) continue;
        const GameObject* container = Layout::containerOf(items[i].widget->gameObject());
        auto& entries = stacks[container];
        if (entries.empty()) order.push_back(container);
        entries.emplace_back(&items[i], heights[i]);
    }
    for (const GameObject* container : order) stack(layout, container, stacks[container], obstacles);
    for (UiItem& item : items) fitLabelText(item, measure, legible);
    return items;
}

Component* heldControlOf(const Button& button) {
    for (const auto& c : button.gameObject().components())
        if (const TypeInfo* type = c->typeInfo(); type && type->call("Press") && type->call("Release")) return c.get();
    return nullptr;
}

std::string buttonCaption(const UiItem& item) {
    if (item.label && !item.label->text.empty()) return item.label->text;
    std::string name = item.widget ? item.widget->gameObject().name() : "";
    for (const char* prefix : {"Botao", "Botão", "Btn", "Button"}) {
        const std::string p = prefix;
        if (name.size() > p.size() && name.compare(0, p.size(), p) == 0) return name.substr(p.size());
    }
    return name;
}

}  // namespace av
