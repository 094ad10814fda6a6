#include "platform/ui/draw/UiLayout.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "platform/scene/World.hpp"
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
    Layout(const Vec2& screen) : screen_{Vec2(0.0f), screen} {}

    float scaleFor(const GameObject& o) {
        for (const GameObject* p = &o; p; p = p->parent())
            if (const UiCanvas* c = p->getComponent<UiCanvas>()) return canvasScale(screen_.max, c->referenceResolution, c->match);
        return canvasScale(screen_.max, {1280.0f, 720.0f}, 0.5f);
    }

    // The box of an object that has a UiRect.
    UiBox boxOf(const GameObject& o) {
        auto it = boxes_.find(&o);
        if (it != boxes_.end()) return it->second;
        const UiBox box = placeRect(parentBox(o), *o.getComponent<UiRect>(), scaleFor(o));
        boxes_[&o] = box;
        return box;
    }

    // The rectangle a widget on o lives in: its own, or the next stacking slot of its parent's.
    UiBox place(const GameObject& o, float height) {
        if (o.getComponent<UiRect>()) return boxOf(o);
        const GameObject* container = nullptr;
        for (const GameObject* p = o.parent(); p && !container; p = p->parent())
            if (p->getComponent<UiRect>()) container = p;
        const UiBox area = container ? boxOf(*container) : screen_;
        const float s = scaleFor(o);
        Vec2& cursor = cursors_.try_emplace(container, area.min + Vec2(AutoLayout::kMargin * s)).first->second;
        const float h = height * s, w = AutoLayout::kColumnWidth * s;
        if (cursor.y + h > area.max.y - AutoLayout::kMargin * s && cursor.y > area.min.y + AutoLayout::kMargin * s + 0.5f) {
            cursor.x += w + AutoLayout::kMargin * s;
            cursor.y = area.min.y + AutoLayout::kMargin * s;
        }
        UiBox box{cursor, cursor + Vec2(w, h)};
        cursor.y += h + AutoLayout::kGap * s;
        return box;
    }

private:
    UiBox parentBox(const GameObject& o) {
        for (const GameObject* p = o.parent(); p; p = p->parent())
            if (p->getComponent<UiRect>()) return boxOf(*p);
        return screen_;
    }

    UiBox screen_;
    std::map<const GameObject*, UiBox> boxes_;
    std::map<const GameObject*, Vec2> cursors_;
};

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

std::vector<UiItem> layoutWidgets(const World& world, const Vec2& screen, const TextMeasure& measure) {
    std::vector<UiItem> items;
    std::set<const Text*> labels;
    for (Component* c : world.components())
        if (auto* b = dynamic_cast<Button*>(c); b && b->isActiveAndEnabled())
            if (Text* t = labelOf(*b)) labels.insert(t);

    Layout layout(screen);
    for (Component* c : world.components()) {
        if (!c->isActiveAndEnabled()) continue;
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
                // Measured at the size it is drawn, then back in reference units.
                const float s = item.scale;
                const float tall = measure(t->text, size * s, AutoLayout::kColumnWidth * s).y / s;
                height = std::max(height, tall + size * 0.35f);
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
            item.box = layout.boxOf(o);
            items.push_back(item);
            continue;
        } else {
            continue;
        }
        item.box = layout.place(o, height);
        items.push_back(item);
    }
    return items;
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
