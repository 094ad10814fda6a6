/*
 * Sums the attached players block by block into a stereo buffer, or just moves them on when there
 * is no buffer. mix() and advance() both go through renderFrames(), which takes the mutex for each
 * block and calls mixBlock() under it. That mutex guards the player list and the master volume,
 * while the sample rate and frame counter are atomics that can be read without it.
 */
#include "platform/audio/Mixer.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/audio/AudioPlayer.hpp"

namespace av {

namespace {

float clamp01(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN gives 0

void checkRate(int rate) {
    if (rate <= 0) throw std::invalid_argument("mixer sample rate must be positive");
}

}  // namespace

Mixer::Mixer(int sampleRate) : sampleRate_(sampleRate) {
    checkRate(sampleRate);
    players_.reserve(32);
}

Mixer::~Mixer() {
    std::lock_guard lock(mutex_);
    // The mixer does not own its players, so it only unlinks them; otherwise they would keep a
    // pointer to a destroyed mixer.
    for (AudioPlayer* p : players_) p->mixer_ = nullptr;
    players_.clear();
}

void Mixer::setSampleRate(int rate) {
    checkRate(rate);
    std::lock_guard lock(mutex_);
    sampleRate_.store(rate, std::memory_order_relaxed);
    // The leftover fraction was counted in frames of the old rate, so it is dropped.
    pendingFrames_ = 0.0;
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = clamp01(volume);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::attach(AudioPlayer* player) {
    std::lock_guard lock(mutex_);
    players_.push_back(player);
}

void Mixer::detach(AudioPlayer* player) {
    std::lock_guard lock(mutex_);
    players_.erase(std::remove(players_.begin(), players_.end(), player), players_.end());
}

void Mixer::mix(float* out, size_t frames) { renderFrames(out, frames); }

void Mixer::renderFrames(float* out, size_t frames) {
    while (frames > 0) {
        // A request for 2500 frames runs as 1024, 1024 and 452, releasing the lock between blocks.
        const size_t n = std::min(frames, kBlockFrames);
        {
            std::lock_guard lock(mutex_);
            mixBlock(out, n);
        }
        framesRendered_.fetch_add(n, std::memory_order_relaxed);
        if (out) out += n * kChannels;
        frames -= n;
    }
}

void Mixer::mixBlock(float* out, size_t frames) {
    const size_t count = frames * kChannels;
    if (out) std::fill(out, out + count, 0.0f);
    // Read once, so every player renders this block at the same rate.
    const int rate = sampleRate();
    for (AudioPlayer* p : players_) {
        if (p->playing_) p->render(out, frames, rate);
        else p->recordSilence(frames);
    }
    if (!out) return;
    const float master = master_;
    for (size_t i = 0; i < count; ++i) out[i] = std::min(std::max(out[i] * master, -1.0f), 1.0f);
}

size_t Mixer::advance(double seconds) {
    if (deviceDriven() || !(seconds > 0.0)) return 0;
    pendingFrames_ += seconds * sampleRate();
    // The tolerance absorbs rounding in seconds × rate (1/60 s × 48000 is 799.99…), so a
    // whole frame is never held back by a hair; the fraction left over stays in pendingFrames_.
    const double whole = std::floor(pendingFrames_ + 1e-6);
    // This can leave a tiny negative remainder when the tolerance rounded up, which the next call
    // makes good.
    pendingFrames_ -= whole;
    const size_t frames = size_t(whole);
    renderFrames(nullptr, frames);
    return frames;
}

}  // namespace av
