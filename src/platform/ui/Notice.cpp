/*
 * Keeps the recent messages of each notice area as timed lines and writes them into the Text on
 * the same object. A post goes to the log and then to the enabled areas; a withdrawal reaches
 * disabled ones too. Adding, withdrawing and the per-frame update all end in refresh, which drops
 * expired lines before it rebuilds the text and its fade. Ages are measured on the engine's clock.
 */
#include "platform/ui/Notice.hpp"

#include <algorithm>

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiRect.hpp"

namespace av {

void Notice::describe(Schema<Notice>& s) {
    s.field("seconds", &Notice::seconds);
    s.field("maxLines", &Notice::maxLines);
    s.field("menus", &Notice::menus);
    s.field("besideMenus", &Notice::besideMenus).optional();
    s.call("Post", &Notice::Post);
}

void Notice::post(Engine& engine, const std::string& text, float forSeconds) {
    engine.log().write("Aviso: " + text);
    for (Notice* n : engine.world().findAllComponents<Notice>())
        if (n->enabled()) n->show(text, forSeconds);
}

void Notice::withdraw(Engine& engine, const std::string& text) {
    for (Notice* n : engine.world().findAllComponents<Notice>()) {
        std::erase_if(n->lines_, [&](const Line& l) { return l.text == text; });
        n->refresh();
    }
}

void Notice::show(const std::string& text, float forSeconds) {
    lines_.push_back({text, engine().time().time, forSeconds > 0.0f ? forSeconds : seconds});
    const auto keep = static_cast<size_t>(std::max(1, maxLines));
    // Drops from the front, the oldest: with maxLines 3, a fourth line pushes out the first. A
    // limit below 1 counts as 1, so the new line stays.
    if (lines_.size() > keep) lines_.erase(lines_.begin(), lines_.end() - static_cast<std::ptrdiff_t>(keep));
    refresh();
}

void Notice::update() {
    keepClearOfOpenMenus();
    refresh();
}

void Notice::keepClearOfOpenMenus() {
    UiRect* rect = gameObject().getComponent<UiRect>();
    if (!rect) return;
    // The home place is copied once, before the first move; taken later, it could be the place
    // beside the menus.
    if (!homeKept_) {
        home_ = {rect->anchorMin, rect->anchorMax, rect->pivot, rect->size, rect->offset};
        homeKept_ = true;
    }
    const UiRect* aside = besideMenus.tryGet();
    const bool menuOpen = std::any_of(menus.begin(), menus.end(), [](const Ref<GameObject>& m) {
        const GameObject* o = m.tryGet();
        return o && o->activeInHierarchy();
    });
    const Place to = menuOpen && aside ? Place{aside->anchorMin, aside->anchorMax, aside->pivot, aside->size, aside->offset} : home_;
    rect->anchorMin = to.anchorMin;
    rect->anchorMax = to.anchorMax;
    rect->pivot = to.pivot;
    rect->size = to.size;
    rect->offset = to.offset;
}

void Notice::refresh() {
    const double now = engine().time().time;
    std::erase_if(lines_, [&](const Line& l) { return now - l.shownAt >= l.seconds; });
    Text* label = gameObject().getComponent<Text>();
    if (!label) return;
    std::string joined;
    for (const Line& l : lines_) joined += (joined.empty() ? "" : "\n") + l.text;
    label->text = joined;
    // The newest line sets the fade: the area fades when its last news is about to go.
    const double left = lines_.empty() ? 0.0 : lines_.back().seconds - (now - lines_.back().shownAt);
    // A 3.5 s line shown at 10.0 has 0.5 s left at 13.0, so alpha is 0.5; above one second left it
    // is held at 1.
    label->color.a = static_cast<float>(std::clamp(left, 0.0, 1.0));
}

std::vector<std::string> Notice::lines() const {
    std::vector<std::string> out;
    for (const Line& l : lines_) out.push_back(l.text);
    return out;
}

}  // namespace av
