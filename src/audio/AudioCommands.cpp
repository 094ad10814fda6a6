// Play-script commands for the sound:
//   expect audio TARGET playing | stopped     the AudioSource on TARGET plays or not
//   expect audio TARGET volume OP VALUE       its volume
// (also spelt "expect-audio …")
#include "audio/AudioCommands.hpp"

#include <string>

#include "platform/audio/AudioSource.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

namespace {

using Line = PlayScript::Line;

void expectAudio(PlayScript& s, const Line& l) {
    const auto& w = l.words;
    std::string why;
    GameObject* o = s.resolveTarget(w[2], why);
    if (!o) return s.fail(l, why);
    AudioSource* source = o->getComponent<AudioSource>();
    if (!source) return s.fail(l, "'" + w[2] + "' has no AudioSource");
    if (w.size() == 4) {
        if (source->isPlaying() != (w[3] == "playing"))
            s.fail(l, "expected '" + w[2] + "' " + w[3] + ", it is " + (source->isPlaying() ? "playing" : "stopped"));
        return;
    }
    // As floats, the way the source holds its volume.
    s.expectNumber(l, "the volume of '" + w[2] + "'", source->volume(), 4, true);
}

bool checkExpectAudio(const Line& l, std::string& why) {
    const auto& w = l.words;
    if (w.size() == 4) return w[3] == "playing" || w[3] == "stopped";
    return w.size() == 6 && w[3] == "volume" && wordsOf(6, {5}, 4)(l, why);
}

}  // namespace

void registerAudioCommands(PlayCommands& commands) {
    commands.addSubject("expect", {"audio", "TARGET playing|stopped | expect audio TARGET volume OP VALUE", checkExpectAudio, expectAudio});
    commands.addAlias({"expect-audio"}, {"expect", "audio"});
}

}  // namespace av
