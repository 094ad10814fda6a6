#pragma once
#include <memory>

#include "platform/audio/AudioClip.hpp"

namespace av {

class AudioPlayer;

// How a car's engine sounds at a speed: the looping engine-hum clip, played faster and
// louder as the car goes faster. Idle to top speed is a straight line in both pitch and
// volume; beyond top speed both hold. Reversing sounds like going forward.
class EngineHum {
public:
    struct Tuning {
        float topSpeed = 160.0f;  // km/h where pitch and volume reach their top
        float idlePitch = 0.8f;   // 40 Hz firing tone with the generated clip
        float topPitch = 2.6f;    // 130 Hz
        float idleVolume = 0.3f;
        float topVolume = 0.9f;
    };

    EngineHum() = default;
    explicit EngineHum(Tuning tuning) : tuning_(tuning) {}

    const Tuning& tuning() const { return tuning_; }
    float pitchAt(float speedKmh) const;
    float volumeAt(float speedKmh) const;

    // Gives the player the engine clip, looping, and starts it.
    void start(AudioPlayer& player, int sampleRate) const;
    // Sets the player's pitch and volume for this speed; call it every frame.
    void apply(AudioPlayer& player, float speedKmh) const;

private:
    float fraction(float speedKmh) const;
    Tuning tuning_;
};

}  // namespace av
