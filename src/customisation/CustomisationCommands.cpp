#include "customisation/CustomisationCommands.hpp"

#include <string>

#include "platform/app/Engine.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/render/MaterialAsset.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

namespace {

using Line = PlayScript::Line;

GameObject* target(PlayScript& s, const Line& l, const std::string& name) {
    std::string why;
    GameObject* o = s.resolveTarget(name, why);
    if (!o) s.fail(l, why);
    return o;
}

Slider* sliderOn(PlayScript& s, const Line& l, const std::string& name) {
    GameObject* o = target(s, l, name);
    if (!o) return nullptr;
    Slider* slider = o->getComponent<Slider>();
    if (!slider) s.fail(l, "'" + name + "' has no slider");
    return slider;
}

Material* materialOf(PlayScript& s, const Line& l, const std::string& name) {
    GameObject* o = target(s, l, name);
    if (!o) return nullptr;
    if (auto* r = o->getComponent<Renderer>()) {
        if (Material* m = r->drawnMaterial()) return m;
        s.fail(l, "the renderer on '" + name + "' has no material");
        return nullptr;
    }
    if (auto* asset = o->getComponent<MaterialAsset>()) return &asset->material();
    s.fail(l, "'" + name + "' has neither a Renderer nor a Material");
    return nullptr;
}

void compareFloat(PlayScript& s, const Line& l, const std::string& what, float actual, const std::string& op,
                  const std::string& wanted) {
    double expected = 0;
    if (!parseScriptNumber(wanted, expected)) return s.fail(l, "expected a number, got '" + wanted + "'");
    bool ok = false;
    if (!scriptComparison(actual, op, static_cast<float>(expected), ok)) return s.fail(l, "unknown comparison '" + op + "'");
    if (!ok) s.fail(l, "expected " + what + " " + op + " " + wanted + ", got " + scriptValueText(actual));
}

void drawnNames(const GameObject& o, std::string& out) {
    for (GameObject* c : o.children()) {
        if (!c->activeInHierarchy()) continue;
        if (c->getComponent<Renderer>()) out += (out.empty() ? "" : " ") + c->name();
        drawnNames(*c, out);
    }
}

void cmdSlide(PlayScript& s, const Line& l) {
    if (l.words.size() != 3) return s.fail(l, "usage: slide TARGET VALUE");
    double v = 0;
    if (!parseScriptNumber(l.words[2], v)) return s.fail(l, "expected a number, got '" + l.words[2] + "'");
    Slider* slider = sliderOn(s, l, l.words[1]);
    if (!slider) return;
    if (!slider->isActiveAndEnabled() || !slider->interactable)
        return s.fail(l, "the slider on '" + l.words[1] + "' cannot be moved (inactive or not interactable)");
    s.engine().runStep(*slider, "slide", [&] { slider->setValue(static_cast<float>(v)); });
    s.runFrames(1);
}

void cmdExpectSlider(PlayScript& s, const Line& l) {
    if (l.words.size() != 4) return s.fail(l, "usage: expect-slider TARGET OP VALUE");
    if (Slider* slider = sliderOn(s, l, l.words[1]))
        compareFloat(s, l, "slider '" + l.words[1] + "'", slider->value(), l.words[2], l.words[3]);
}

void cmdExpectMaterial(PlayScript& s, const Line& l) {
    if (l.words.size() != 5) return s.fail(l, "usage: expect-material TARGET PROPERTY OP VALUE");
    if (Material* m = materialOf(s, l, l.words[1]))
        compareFloat(s, l, l.words[2] + " of '" + l.words[1] + "'", m->getFloat(l.words[2]), l.words[3], l.words[4]);
}

void cmdExpectTexture(PlayScript& s, const Line& l) {
    if (l.words.size() != 4 || l.words[2] != "==") return s.fail(l, "usage: expect-texture TARGET == \"NAME\"");
    Material* m = materialOf(s, l, l.words[1]);
    if (!m) return;
    const std::string actual = m->mainTexture() ? m->mainTexture()->name() : "";
    if (actual != l.words[3])
        s.fail(l, "expected the texture of '" + l.words[1] + "' to be \"" + l.words[3] + "\", got \"" + actual + "\"");
}

void cmdExpectShown(PlayScript& s, const Line& l) {
    if (l.words.size() != 4 || l.words[2] != "==") return s.fail(l, "usage: expect-shown TARGET == \"A B C\"");
    GameObject* o = target(s, l, l.words[1]);
    if (!o) return;
    std::string actual;
    drawnNames(*o, actual);
    // The expected list may be spaced freely.
    std::istringstream in(l.words[3]);
    std::string word, expected;
    while (in >> word) expected += (expected.empty() ? "" : " ") + word;
    if (actual != expected) s.fail(l, "expected under '" + l.words[1] + "' \"" + expected + "\", drawn \"" + actual + "\"");
}

}  // namespace

void registerCustomisationCommands() {
    PlayScript::addCommand("slide", cmdSlide);
    PlayScript::addCommand("expect-slider", cmdExpectSlider);
    PlayScript::addCommand("expect-material", cmdExpectMaterial);
    PlayScript::addCommand("expect-texture", cmdExpectTexture);
    PlayScript::addCommand("expect-shown", cmdExpectShown);
}

}  // namespace av
