/*
 * Gives play scripts commands to move a slider, to check sliders, materials, textures and drawn
 * objects, and to print the state of the car in use. Each handler resolves its target by name
 * through the small helpers at the top, which report a failure on the script line and return null,
 * so a handler that gets null just returns. The handlers index the words of a line directly and
 * rely on the shapes given at registration to have checked the layout first.
 */
#include "customisation/CustomisationCommands.hpp"

#include <cstdio>
#include <string>

#include "platform/app/Engine.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/render/MaterialAsset.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/physics/WheelCollider.hpp"
#include "platform/store/SettingsStore.hpp"
#include "garage/CarBody.hpp"
#include "garage/CarCatalogue.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"
#include "customisation/BrilhoMaterial.hpp"
#include "customisation/Carretinhaengateeoficina.hpp"
#include "customisation/oficinasom.hpp"
#include "state/DataGame.hpp"

namespace av {

namespace {

using Line = PlayScript::Line;

// Null means the failure is already reported on the line, so callers must not report it again.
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

// A Renderer takes precedence: if it has no material the line fails, even when the object also
// carries a MaterialAsset.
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

// Walks depth first and appends names separated by one space; the starting object itself is not
// listed. An undrawn group holding drawn A and B adds "A B", while a drawn A with a drawn child B
// adds only "A". An inactive child is skipped with everything below it.
void drawnNames(const GameObject& o, std::string& out) {
    for (GameObject* c : o.children()) {
        if (!c->activeInHierarchy()) continue;
        // A drawn object is listed once: what it carries (a wheel's rim and spokes, a box's
        // cones) is part of it.
        if (c->getComponent<Renderer>()) out += (out.empty() ? "" : " ") + c->name();
        else drawnNames(*c, out);
    }
}

void cmdSlide(PlayScript& s, const Line& l) {
    double v = 0;
    parseScriptNumber(l.words[2], v);
    Slider* slider = sliderOn(s, l, l.words[1]);
    if (!slider) return;
    // A player could not drag such a slider, so the script fails here and does not set a value no
    // drag could give.
    if (!slider->isActiveAndEnabled() || !slider->interactable)
        return s.fail(l, "the slider on '" + l.words[1] + "' cannot be moved (inactive or not interactable)");
    s.engine().runStep(*slider, "slide", [&] { slider->setValue(static_cast<float>(v)); });
    // The frame lets components that read the slider in update, such as Metalicomaterial, act on
    // the new value before the next script line checks it.
    s.runFrames(1);
}

// The expectations read "expect slider T OP V" and the like: the target is the third word.
void expectSlider(PlayScript& s, const Line& l) {
    if (Slider* slider = sliderOn(s, l, l.words[2])) s.expectNumber(l, "slider '" + l.words[2] + "'", slider->value(), 3, true);
}

void expectMaterial(PlayScript& s, const Line& l) {
    if (Material* m = materialOf(s, l, l.words[2]))
        s.expectNumber(l, l.words[3] + " of '" + l.words[2] + "'", m->getFloat(l.words[3]), 4, true);
}

void expectTexture(PlayScript& s, const Line& l) {
    Material* m = materialOf(s, l, l.words[2]);
    if (!m) return;
    const std::string actual = m->mainTexture() ? m->mainTexture()->name() : "";
    if (actual != l.words[4])
        s.fail(l, "expected the texture of '" + l.words[2] + "' to be \"" + l.words[4] + "\", got \"" + actual + "\"");
}

void expectShown(PlayScript& s, const Line& l) {
    GameObject* o = target(s, l, l.words[2]);
    if (!o) return;
    std::string actual;
    drawnNames(*o, actual);
    // The expected list may be spaced freely.
    std::istringstream in(l.words[4]);
    // Extraction splits on any whitespace, so "A   B" is rebuilt as "A B", the same form
    // drawnNames produces. Order and repeats still count.
    std::string word, expected;
    while (in >> word) expected += (expected.empty() ? "" : " ") + word;
    if (actual != expected) s.fail(l, "expected under '" + l.words[2] + "' \"" + expected + "\", drawn \"" + actual + "\"");
}

// Texture and list checks compare text, so == is the one operator accepted: "expect texture T ==
// NAME" is five words with the operator at index 3.
bool equalsShape(const PlayLine& l, std::string&) { return l.words.size() == 5 && l.words[3] == "=="; }

// The car in use: the body on the driven car, else the scene's car that follows the car in use,
// else the first car shown.
CarBody* carInUse(Engine& engine) {
    if (CarController* c = CarInUse::current(engine))
        if (auto* body = c->gameObject().getComponent<CarBody>()) return body;
    CarBody* first = nullptr;
    for (CarBody* body : engine.world().findAllComponents<CarBody>()) {
        // A negative car marks the body that follows the car in use. It returns at once, even when
        // other bodies were met before it; first is used only when the whole search finds none.
        if (body->car < 0) return body;
        if (!first) first = body;
    }
    return first;
}

// Depth first: each child's name is tested before its own subtree, and the first match wins. The
// starting object is not tested, and inactive objects are not skipped.
GameObject* descendant(const GameObject& o, const std::string& name) {
    for (GameObject* c : o.children()) {
        if (c->name() == name) return c;
        if (GameObject* found = descendant(*c, name)) return found;
    }
    return nullptr;
}

// Formats apart from the output stream's settings, so 0.456 always gives "0.46". A text longer
// than the buffer is cut short and does not overrun it.
std::string fixed(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// print car: what is fitted on the car in use, on one line.
void printCar(PlayScript& s, const Line& l) {
    Engine& engine = s.engine();
    CarBody* body = carInUse(engine);
    const CarDescription* d = body ? body->description() : nullptr;
    if (!d) return s.fail(l, "no car in use in this scene");
    // The box: the sound shop of this car when one is running, else what its key stores.
    int box = engine.store().getInt(d->boxKey);
    // Shops are matched by key, so one that serves another car is passed over and the stored
    // number stands.
    for (oficinasom* shop : engine.world().findAllComponents<oficinasom>())
        if (shop->keyveiculo == d->boxKey) {
            box = shop->caixassom;
            break;
        }
    // A body may have no paint material; metallic then prints as 0.00.
    Material* paint = body->pintura.tryGet();
    float shine = 0.0f;
    if (auto* grille = body->gameObject().getComponentInChildren<BrilhoMaterial>()) shine = grille->valuemetalico;
    float ride = 0.0f;
    int wheels = 0;
    // The ride height is the average over the wheels found: distances 0.2, 0.2, 0.3 and 0.3 give
    // 0.25. A missing wheel is left out of both sum and count, and a count of 0 prints 0.00
    // without dividing.
    for (const char* name : {"FRRodaFisica", "FLRodaFisica", "BRRodaFisica", "BLRodaFisica"})
        if (GameObject* o = descendant(body->gameObject(), name))
            if (auto* w = o->getComponent<WheelCollider>()) {
                ride += w->suspensionDistance;
                ++wheels;
            }
    // One is added to position(), so position 0 prints as car 1, while the wheel, box and finish
    // numbers print as they are held.
    s.out() << "car " << body->position() + 1 << " body " << d->bodyType << " wheels " << DataGame::RodasIndex << " box "
            << box << " finish " << DataGame::indexsomtextura << " metallic " << fixed(paint ? paint->getFloat("_Metallic") : 0.0f)
            << " shine " << fixed(shine) << " ride " << fixed(wheels ? ride / wheels : 0.0f) << " trailer "
            << (Carretinhaengateeoficina::condicaocarretinhapasseio ? "on" : "off") << '\n';
}

}  // namespace

// Positions count from the command word: in "expect slider T == 0.5" the operator is word 3 and
// the value word 4, the numbers passed to wordsOf. The handlers read the same positions, so a
// shape and its handler must change together.
void registerCustomisationCommands(PlayCommands& commands) {
    commands.addSubject("print", {"car", "", wordsOf(2), printCar});
    commands.add({"slide", "TARGET VALUE", wordsOf(3, {2}), cmdSlide});
    commands.addSubject("expect", {"slider", "TARGET OP VALUE", wordsOf(5, {4}, 3), expectSlider});
    commands.addSubject("expect", {"material", "TARGET PROPERTY OP VALUE", wordsOf(6, {5}, 4), expectMaterial});
    commands.addSubject("expect", {"texture", "TARGET == \"NAME\"", equalsShape, expectTexture});
    commands.addSubject("expect", {"shown", "TARGET == \"A B C\"", equalsShape, expectShown});
    // The hyphenated spelling stands for two words, expect and the subject, which is the layout
    // the handlers index.
    for (const char* old : {"slider", "material", "texture", "shown"})
        commands.addAlias({std::string("expect-") + old}, {"expect", old});
}

}  // namespace av
