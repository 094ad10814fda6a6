#include "platform/audio/GeneratedClips.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace av {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Small fixed-seed noise, so a clip is the same on every run and every machine.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed) {}
    float next() {  // −1 … 1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

double midiHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

size_t at(double seconds, int rate) { return size_t(std::llround(seconds * rate)); }

void normalise(std::vector<float>& s, float peak) {
    float top = 0.0f;
    for (float v : s) top = std::max(top, std::abs(v));
    if (top > 0.0f)
        for (float& v : s) v *= peak / top;
}

void checkRate(int rate) {
    if (rate <= 0) throw std::invalid_argument("generated clip: sample rate must be positive");
}

// A kick: a sine swept from 135 Hz down to 45 Hz, decaying, faded out by `length` seconds.
void addKick(std::vector<float>& out, size_t start, int rate, float gain) {
    const double length = 0.45, fade = 0.05, sweep = 0.025;
    const size_t count = std::min(at(length, rate), out.size() - start);
    for (size_t i = 0; i < count; ++i) {
        const double t = double(i) / rate;
        const double phase = kTwoPi * (45.0 * t + 90.0 * sweep * (1.0 - std::exp(-t / sweep)));
        const double tail = std::min(1.0, (length - t) / fade);
        out[start + i] += gain * float(std::exp(-t / 0.15) * tail * std::sin(phase));
    }
}

// A sub bass note: warm sine with a little second and third partial, gently driven.
void addBassNote(std::vector<float>& out, size_t start, size_t end, double hz, int rate, float gain) {
    const double attack = 0.004 * rate, release = 0.02 * rate;
    const double drive = 1.4, norm = 1.0 / std::tanh(drive);
    for (size_t s = start; s < end && s < out.size(); ++s) {
        const double i = double(s - start);
        const double env = std::min({1.0, i / attack, double(end - s) / release});
        const double phase = kTwoPi * hz * i / rate;
        const double v = std::sin(phase) + 0.35 * std::sin(2 * phase) + 0.12 * std::sin(3 * phase);
        out[s] += gain * float(env * norm * std::tanh(drive * v / 1.47));
    }
}

// A closed hat: a short burst of high-passed noise.
void addHat(std::vector<float>& out, size_t start, int rate, float gain, Noise& noise) {
    const size_t count = std::min(at(0.04, rate), out.size() - start);
    float previous = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        const float w = noise.next();
        const double t = double(i) / rate;
        out[start + i] += gain * float(std::exp(-t / 0.012)) * (w - previous) * 0.5f;
        previous = w;
    }
}

struct Note {
    int step;    // in sixteenth notes, four a beat
    int length;  // steps
    int midi;
};

// E minor riff around the low E string: E1 41 Hz up to E2 82 Hz.
constexpr Note kBassLine[] = {
    {0, 3, 28},  {3, 1, 28},  {4, 2, 40},  {6, 2, 28},  {8, 3, 31},  {11, 1, 31}, {12, 2, 33}, {14, 2, 35},
    {16, 3, 28}, {19, 1, 28}, {20, 2, 40}, {22, 2, 38}, {24, 4, 33}, {28, 2, 31}, {30, 2, 35},
};

}  // namespace

std::shared_ptr<const AudioClip> GeneratedClips::bassTrack(int rate) {
    checkRate(rate);
    const double beat = 60.0 / kBassTempo;
    const double stepLength = beat / 4.0;
    std::vector<float> s(at(kBassBeats * beat, rate), 0.0f);

    std::vector<float> bass(s.size(), 0.0f);
    for (const Note& n : kBassLine)
        addBassNote(bass, at(n.step * stepLength, rate), at((n.step + n.length) * stepLength, rate),
                    midiHz(n.midi), rate, 0.4f);
    // The bass ducks under each kick so the two do not pile up into clipping.
    for (size_t i = 0; i < s.size(); ++i) {
        const double sinceKick = std::fmod(double(i) / rate, beat);
        s[i] = bass[i] * float(1.0 - 0.6 * std::exp(-sinceKick / 0.1));
    }

    Noise noise(0x5eed'ba55u);
    for (int b = 0; b < kBassBeats; ++b) {
        addKick(s, at(b * beat, rate), rate, 1.0f);
        addHat(s, at((b + 0.5) * beat, rate), rate, 0.08f, noise);
    }
    normalise(s, 0.8f);
    return AudioClip::mono(std::move(s), rate, "bass track");
}

std::shared_ptr<const AudioClip> GeneratedClips::engineHum(int rate) {
    checkRate(rate);
    struct Partial {
        double multiple, gain, phase;
    };
    // A half-order rumble under the firing tone and its first harmonics.
    constexpr Partial partials[] = {
        {0.5, 0.35, 0.0}, {1.0, 1.0, 0.3}, {2.0, 0.5, 1.1}, {3.0, 0.3, 2.0}, {4.0, 0.15, 0.7}, {6.0, 0.06, 1.9},
    };
    std::vector<float> s(size_t(rate), 0.0f);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        double v = 0.0;
        for (const Partial& p : partials)
            v += p.gain * std::sin(kTwoPi * kEngineHumFrequency * p.multiple * t + p.phase);
        // Five uneven beats a second, whole cycles too.
        s[i] = float(v * (1.0 + 0.15 * std::sin(kTwoPi * 5.0 * t)));
    }
    normalise(s, 0.7f);
    return AudioClip::mono(std::move(s), rate, "engine hum");
}

std::shared_ptr<const AudioClip> GeneratedClips::door(int rate) {
    checkRate(rate);
    const double length = 0.35, fade = 0.03;
    std::vector<float> s(at(length, rate), 0.0f);
    Noise noise(0xd00du);
    float previous = 0.0f;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = double(i) / rate;
        double v = 0.0;
        if (t < 0.006) {  // latch
            const float w = noise.next();
            v += 0.6 * std::exp(-t / 0.0015) * (w - previous);
            previous = w;
        }
        if (t >= 0.004) {  // panel and seal
            const double u = t - 0.004;
            v += 0.9 * std::exp(-u / 0.07) * std::sin(kTwoPi * (60.0 * u + 50.0 * 0.02 * (1.0 - std::exp(-u / 0.02))));
            v += 0.25 * std::exp(-u / 0.03) * (std::sin(kTwoPi * 210.0 * u) + 0.6 * std::sin(kTwoPi * 340.0 * u));
        }
        // A millisecond's rise keeps the latch from starting on a step.
        s[i] = float(v * std::min({1.0, t / 0.001, (length - t) / fade}));
    }
    normalise(s, 0.8f);
    return AudioClip::mono(std::move(s), rate, "door");
}

}  // namespace av
