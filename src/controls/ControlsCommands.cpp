// Play-script commands for the car's controls and the settings panel:
//   axis NAME VALUE                       hold an input axis ("Mouse X", "Mouse Y", "Vertical") from the next frame on
//   expect local TARGET WHAT OP VALUE     WHAT: position.x|y|z or rotation.x|y|z (local, Euler degrees 0 … 360)
//   expect volume OP VALUE                the master volume
//   expect quality OP LEVEL               the graphics quality level
// (the expectations also spelt "expect-local …", "expect-volume …", "expect-quality …")
#include "controls/ControlsCommands.hpp"

#include <string>

#include "platform/app/Engine.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/play/PlayScript.hpp"

namespace av {

namespace {

using Line = PlayScript::Line;

void setAxis(PlayScript& s, const Line& l) {
    double v = 0;
    parseScriptNumber(l.words[2], v);
    s.engine().input().setAxis(l.words[1], static_cast<float>(v));
}

// WHAT of expect local: position.x … rotation.z; -1 for anything else.
int localAxis(const std::string& what) {
    const auto dot = what.find('.');
    const std::string kind = what.substr(0, dot);
    const std::string axis = dot == std::string::npos ? "" : what.substr(dot + 1);
    const int index = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
    return kind == "position" || kind == "rotation" ? index : -1;
}

void expectLocal(PlayScript& s, const Line& l) {
    const std::string& what = l.words[3];
    std::string why;
    GameObject* o = s.resolveTarget(l.words[2], why);
    if (!o) return s.fail(l, why);
    const Transform& t = o->transform();
    const Vec3 v = what.rfind("position", 0) == 0 ? t.localPosition() : t.localEulerAngles();
    // Compared as floats: the game holds these values as floats.
    s.expectNumber(l, "local " + what + " of '" + l.words[2] + "'", v[localAxis(what)], 4, true);
}

}  // namespace

void registerControlsCommands(PlayCommands& commands) {
    commands.add({"axis", "NAME VALUE", wordsOf(3, {2}), setAxis});
    commands.addSubject("expect", {"local", "TARGET position.x|y|z|rotation.x|y|z OP VALUE",
                                   [](const PlayLine& l, std::string& why) {
                                       return wordsOf(6, {5}, 4)(l, why) && localAxis(l.words[3]) >= 0;
                                   },
                                   expectLocal});
    commands.addSubject("expect", {"volume", "OP VALUE", wordsOf(4, {3}, 2), [](PlayScript& s, const Line& l) {
                                       s.expectNumber(l, "the master volume", AudioSystem::of(s.engine()).masterVolume(), 2, true);
                                   }});
    commands.addSubject("expect", {"quality", "OP LEVEL", wordsOf(4, {3}, 2), [](PlayScript& s, const Line& l) {
                                       s.expectNumber(l, "the quality level", s.engine().application().qualityLevel(), 2, true);
                                   }});
    for (const char* old : {"local", "volume", "quality"}) commands.addAlias({std::string("expect-") + old}, {"expect", old});
}

}  // namespace av
