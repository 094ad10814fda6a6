#pragma once
#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/Mixer.hpp"

namespace av::test {

inline constexpr double kTwoPi = 6.283185307179586;

inline std::shared_ptr<const AudioClip> constantClip(float value, size_t frames, int rate = 48000) {
    return AudioClip::mono(std::vector<float>(frames, value), rate);
}

// value i / 100 at frame i: linear interpolation of it is exact, so resampled output can
// be checked to the last bit of the position.
inline std::shared_ptr<const AudioClip> rampClip(size_t frames, int rate = 48000) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = float(i) / 100.0f;
    return AudioClip::mono(std::move(s), rate);
}

// `frames` samples of a sine at `hz`; loops seamlessly when the frames hold whole cycles.
inline std::vector<float> sine(double hz, int rate, size_t frames, float amplitude = 1.0f) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = amplitude * float(std::sin(kTwoPi * hz * double(i) / rate));
    return s;
}

inline std::vector<float> render(Mixer& mixer, size_t frames) {
    std::vector<float> out(frames * Mixer::kChannels);
    mixer.mix(out.data(), frames);
    return out;
}

}  // namespace av::test
