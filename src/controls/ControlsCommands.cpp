// Play-script commands for the car's controls and the settings panel:
//   axis NAME VALUE                       hold an input axis ("Mouse X", "Mouse Y", "Vertical") from the next frame on
//   expect-local TARGET WHAT OP VALUE     WHAT: position.x|y|z or rotation.x|y|z (local, Euler degrees 0 … 360)
//   expect-volume OP VALUE                the master volume
//   expect-quality OP LEVEL               the graphics quality level
#include <string>

#include "platform/app/Engine.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/play/PlayScript.hpp"

namespace av {

namespace {

using Line = PlayScript::Line;

// Compares as floats: the game holds these values as floats.
void compare(PlayScript& s, const Line& l, const std::string& what, float actual, const std::string& op,
             const std::string& wanted) {
    double v = 0;
    if (!parseScriptNumber(wanted, v)) return s.fail(l, "expected a number, got '" + wanted + "'");
    bool ok = false;
    if (!scriptComparison(actual, op, static_cast<float>(v), ok)) return s.fail(l, "unknown comparison '" + op + "'");
    if (!ok) s.fail(l, "expected " + what + " " + op + " " + wanted + ", got " + scriptValueText(actual));
}

void cmdAxis(PlayScript& s, const Line& l) {
    if (l.words.size() != 3) return s.fail(l, "usage: axis NAME VALUE");
    double v = 0;
    if (!parseScriptNumber(l.words[2], v)) return s.fail(l, "expected a number, got '" + l.words[2] + "'");
    s.engine().input().setAxis(l.words[1], static_cast<float>(v));
}

void cmdExpectLocal(PlayScript& s, const Line& l) {
    const char* usage = "usage: expect-local TARGET position.x|y|z|rotation.x|y|z OP VALUE";
    if (l.words.size() != 5) return s.fail(l, usage);
    const std::string& what = l.words[2];
    const auto dot = what.find('.');
    const std::string kind = what.substr(0, dot);
    const std::string axis = dot == std::string::npos ? "" : what.substr(dot + 1);
    const int index = axis == "x" ? 0 : axis == "y" ? 1 : axis == "z" ? 2 : -1;
    if ((kind != "position" && kind != "rotation") || index < 0) return s.fail(l, usage);
    std::string why;
    GameObject* o = s.resolveTarget(l.words[1], why);
    if (!o) return s.fail(l, why);
    const Transform& t = o->transform();
    const Vec3 v = kind == "position" ? t.localPosition() : t.localEulerAngles();
    compare(s, l, "local " + what + " of '" + l.words[1] + "'", v[index], l.words[3], l.words[4]);
}

void cmdExpectVolume(PlayScript& s, const Line& l) {
    if (l.words.size() != 3) return s.fail(l, "usage: expect-volume OP VALUE");
    compare(s, l, "the master volume", AudioSystem::of(s.engine()).masterVolume(), l.words[1], l.words[2]);
}

void cmdExpectQuality(PlayScript& s, const Line& l) {
    if (l.words.size() != 3) return s.fail(l, "usage: expect-quality OP LEVEL");
    compare(s, l, "the quality level", static_cast<float>(s.engine().application().qualityLevel()), l.words[1],
            l.words[2]);
}

}  // namespace

void registerControlsCommands() {
    PlayScript::addCommand("axis", cmdAxis);
    PlayScript::addCommand("expect-local", cmdExpectLocal);
    PlayScript::addCommand("expect-volume", cmdExpectVolume);
    PlayScript::addCommand("expect-quality", cmdExpectQuality);
}

}  // namespace av
