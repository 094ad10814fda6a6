/*
 * Turns a car's speed into playback pitch and volume. Both curves share one fraction of top speed,
 * held between 0 and 1, so they rise together; start() gives the player its clip, and apply() then
 * changes only pitch and volume.
 */
#include "platform/audio/EngineHum.hpp"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioPlayer.hpp"
#include "platform/audio/GeneratedClips.hpp"

namespace av {

float EngineHum::fraction(float speedKmh) const {
    // Written as a negated test so that a NaN top speed also lands here, along with zero and
    // negative ones.
    if (!(tuning_.topSpeed > 0.0f)) return 1.0f;
    const float f = std::abs(speedKmh) / tuning_.topSpeed;
    return f >= 0.0f ? std::min(f, 1.0f) : 0.0f;  // NaN idles
}

float EngineHum::pitchAt(float speedKmh) const {
    return tuning_.idlePitch + (tuning_.topPitch - tuning_.idlePitch) * fraction(speedKmh);
}

float EngineHum::volumeAt(float speedKmh) const {
    return tuning_.idleVolume + (tuning_.topVolume - tuning_.idleVolume) * fraction(speedKmh);
}

void EngineHum::start(AudioPlayer& player, int sampleRate) const {
    player.setClip(GeneratedClips::engineHum(sampleRate));
    player.setLoop(true);
    player.play();
}

void EngineHum::apply(AudioPlayer& player, float speedKmh) const {
    player.setPitch(pitchAt(speedKmh));
    player.setVolume(volumeAt(speedKmh));
}

}  // namespace av
