#pragma once
#include <memory>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/Mixer.hpp"

namespace av {

// The game's sounds, made in code so the repository carries no audio files. Every clip is
// mono and the same at every call for a given rate (no clock, no random device).
class GeneratedClips {
public:
    // Street-car bass: four-on-the-floor kick and a sub bass line between 41 and 83 Hz,
    // two bars at 120 beats a minute (4 s). Notes and the kick's tail end inside the loop,
    // so it loops without a click; meant to be played with setLoop(true).
    static constexpr double kBassTempo = 120.0;  // beats a minute
    static constexpr int kBassBeats = 8;
    static std::shared_ptr<const AudioClip> bassTrack(int sampleRate = Mixer::kDefaultSampleRate);

    // One second of engine tone whose fundamental is kEngineHumFrequency at pitch 1; every
    // partial completes whole cycles in the second, so it loops seamlessly. EngineHum maps a
    // speed to the pitch and volume to play it at.
    static constexpr double kEngineHumFrequency = 50.0;
    static std::shared_ptr<const AudioClip> engineHum(int sampleRate = Mixer::kDefaultSampleRate);

    // A car door shutting: latch click, panel thump and a short rattle, 0.35 s, one shot.
    static std::shared_ptr<const AudioClip> door(int sampleRate = Mixer::kDefaultSampleRate);
};

}  // namespace av
