/*
 * Owns the mixer and drives it, by the sound card when one opens and by frame time otherwise.
 * Clips are built from their descriptions on first request and then shared from a map. Sources
 * sign up through follow(), and each frame's end first applies visibility changes and then
 * advances the mixer, so a source hidden this frame adds nothing to the output rendered for it.
 */
#include "platform/audio/AudioSystem.hpp"

#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "platform/audio/AudioSource.hpp"
#include "platform/audio/GeneratedClips.hpp"

namespace av {

namespace {

std::shared_ptr<const AudioClip> sineClip(double hz, double amplitude, int rate, const std::string& name) {
    // Whole cycles in about a second, so the loop joins without a click.
    const double cycles = std::max(1.0, std::round(hz));
    // The length is rounded to a frame: 60.4 Hz at 48000 gives 60 cycles in 47682 frames, which
    // joins within half a frame. Below 1 Hz one whole cycle is kept, so 0.5 Hz takes 96000 frames.
    const size_t frames = size_t(std::llround(cycles * rate / hz));
    std::vector<float> samples(frames);
    constexpr double kTwoPi = 6.283185307179586;
    for (size_t i = 0; i < frames; ++i) samples[i] = float(amplitude * std::sin(kTwoPi * hz * double(i) / rate));
    return AudioClip::mono(std::move(samples), rate, name);
}

[[noreturn]] void unknownClip(const std::string& description) {
    throw std::invalid_argument("unknown clip '" + description +
                                "': use bassTrack, engineHum, door or \"sine HZ [AMPLITUDE]\"");
}

}  // namespace

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    if (!engine.options().headless) {
        device_ = std::make_unique<AudioDevice>(mixer_, &engine.log());
        if (!device_->open()) device_.reset();  // logged; the headless clock keeps the mixer going
    }
}

AudioSystem::~AudioSystem() {
    if (device_) device_->close();
}

AudioSystem& AudioSystem::of(Engine& engine) {
    if (auto* audio = engine.system<AudioSystem>()) return *audio;
    auto made = std::make_unique<AudioSystem>(engine);
    // The reference is taken before the move empties `made`; the object itself stays where it is.
    AudioSystem& audio = *made;
    engine.addSystem(std::move(made));
    return audio;
}

std::shared_ptr<const AudioClip> AudioSystem::clip(const std::string& description) {
    if (auto it = clips_.find(description); it != clips_.end()) return it->second;
    const int rate = mixer_.sampleRate();
    std::shared_ptr<const AudioClip> made;
    if (description == "bassTrack") {
        made = GeneratedClips::bassTrack(rate);
    } else if (description == "engineHum") {
        made = GeneratedClips::engineHum(rate);
    } else if (description == "door") {
        made = GeneratedClips::door(rate);
    } else {
        std::istringstream words(description);
        std::string kind, rest;
        double hz = 0.0, amplitude = 1.0;
        if (!(words >> kind) || kind != "sine" || !(words >> hz)) unknownClip(description);
        if (!(words >> amplitude)) {
            // Running out of text means the amplitude was left out, so "sine 60" gets 1; "sine 60
            // loud" stops at a letter and is refused.
            if (!words.eof()) unknownClip(description);
            amplitude = 1.0;
        }
        words.clear();
        if (words >> rest) unknownClip(description);
        // Half the rate is the highest tone samples can carry, 24000 Hz at 48000. The negated
        // comparisons here and below also refuse NaN.
        if (!(hz > 0.0) || hz >= rate / 2.0) {
            throw std::invalid_argument("clip '" + description + "': the tone must lie between 0 and " +
                                        std::to_string(rate / 2) + " Hz");
        }
        if (!(amplitude >= 0.0 && amplitude <= 1.0))
            throw std::invalid_argument("clip '" + description + "': the amplitude is 0 to 1");
        made = sineClip(hz, amplitude, rate, description);
    }
    // Reached only on success, so a bad description throws on each request. The key is the exact
    // text: "sine 60" and "sine 60 1" become two clips.
    clips_.emplace(description, made);
    return made;
}

void AudioSystem::follow(AudioSource& source) {
    // Counted as shown from the start, so the first look doesn't take the source for newly shown
    // and restart it; one already hidden by then is stopped.
    source.shown_ = true;
    sources_.push_back(Ref<AudioSource>(&source));
}

void AudioSystem::followVisibility() {
    size_t kept = 0;
    for (size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i].tryGet();
        if (!s) continue;  // gone with its object
        // Live entries move down over dead ones in their old order; `kept` never passes `i`, so no
        // unread entry is overwritten.
        sources_[kept++] = sources_[i];
        const bool shown = s->isActiveAndEnabled();
        // Only a change acts, so a source stopped by hand while visible stays stopped.
        if (shown == s->shown_) continue;
        s->shown_ = shown;
        if (!shown) s->stop();
        else if (s->playOnAwake()) engine_.runStep(*s, "play when shown", [s] { s->play(); });
    }
    sources_.resize(kept);
}

void AudioSystem::frameEnd() {
    followVisibility();
    // Renders nothing while a device pulls the mixer.
    mixer_.advance(engine_.time().deltaTime);
}

}  // namespace av
