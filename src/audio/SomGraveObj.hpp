#pragma once
#include <cstdint>
#include <functional>
#include <span>

#include "platform/math/Curve.hpp"
#include "platform/scene/Component.hpp"

namespace av {

class AudioSource;
class CarController;
class GameObject;
template <class T> class Schema;

// Pumps a loudspeaker cone with the music: after every frame's updates it scans the low end
// of the player's spectrum in narrow bands, keeps the loudest (weighted by the crossover
// curve), and moves the cone along its local Z with an amplitude that follows the band's
// level and a speed that follows its frequency. The cone rests at its parent's origin.
//
// Quirks kept on purpose, as the speakers have always moved this way: a band is compared
// raw with the weighted level kept so far, and a newly kept band is weighted by the curve at
// the centre of the band kept before it (0 for the first), not its own.
//
// The spectrum is read once a frame, and cones that follow the same player with the same
// settings (a car's speakers) share one scan of it. The cones of a car not in use rest.
class SomGraveObj : public Component {
public:
    static void describe(Schema<SomGraveObj>& s);

    Ref<GameObject> speaker;
    Ref<AudioSource> audiu;
    float excursion = 0.001f;
    int samplesLength = 100;
    float fidelity = 3.0f;
    Curve crossover{{0.0f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}};
    float minFreq = 1.0f;
    float maxFreq = 300.0f;
    bool debugExtra = false;  // nothing reads it
    float freq = 0.0f;        // centre of the band kept this frame, Hz
    float volume = 0.0f;      // its weighted level

    void start() override;
    void lateUpdate() override;

    // The mean level of the band fLow … fHigh Hz: 0 without a player.
    float BandVol(float fLow, float fHigh);

    // The band level in a spectrum of bins covering 0 … fMax Hz. Edges below 20 Hz count as
    // 20; an edge at fMax or above reads the last bin. An empty spectrum reads 0.
    static float bandLevel(std::span<const float> spectrum, float fMax, float fLow, float fHigh);

    // The scan of the bands with a level source of the caller's, setting freq and volume.
    void scan(const std::function<float(float, float)>& level);

    float topFrequency() const { return fMax; }
    int binCount() const { return nSamples; }
    uint64_t spectrumReads() const { return reads_; }

private:
    // A cone on a car other than the car in use rests, as that car's cameras do.
    bool carInUse() const;

    Ref<CarController> car_;  // the car the cone sits in, if any
    std::span<const float> spectrum;  // the player's cached bins, read where they lie
    int nSamples = 1024;
    float fMax = 0.0f;
    uint64_t reads_ = 0;
};

}  // namespace av
