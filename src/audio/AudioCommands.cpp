// Play-script commands for the sound:
//   expect-audio TARGET playing | stopped     the AudioSource on TARGET plays or not
//   expect-audio TARGET volume OP VALUE       its volume
#include <string>

#include "platform/audio/AudioSource.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

namespace {

using Line = PlayScript::Line;

void cmdExpectAudio(PlayScript& s, const Line& l) {
    const auto& w = l.words;
    const char* usage = "usage: expect-audio TARGET playing|stopped | expect-audio TARGET volume OP VALUE";
    if (w.size() != 3 && w.size() != 5) return s.fail(l, usage);
    std::string why;
    GameObject* o = s.resolveTarget(w[1], why);
    if (!o) return s.fail(l, why);
    AudioSource* source = o->getComponent<AudioSource>();
    if (!source) return s.fail(l, "'" + w[1] + "' has no AudioSource");
    if (w.size() == 3) {
        if (w[2] != "playing" && w[2] != "stopped") return s.fail(l, usage);
        if (source->isPlaying() != (w[2] == "playing"))
            s.fail(l, "expected '" + w[1] + "' " + w[2] + ", it is " + (source->isPlaying() ? "playing" : "stopped"));
        return;
    }
    if (w[2] != "volume") return s.fail(l, usage);
    double expected = 0;
    if (!parseScriptNumber(w[4], expected)) return s.fail(l, "expected a number, got '" + w[4] + "'");
    bool ok = false;
    // As floats, the way the source holds its volume.
    const float v = source->volume();
    if (!scriptComparison(v, w[3], static_cast<float>(expected), ok)) return s.fail(l, "unknown comparison '" + w[3] + "'");
    if (!ok) s.fail(l, "expected the volume of '" + w[1] + "' " + w[3] + " " + w[4] + ", got " + scriptValueText(v));
}

}  // namespace

void registerAudioCommands() { PlayScript::addCommand("expect-audio", cmdExpectAudio); }

}  // namespace av
