#include "platform/audio/AudioPlayer.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "platform/audio/Mixer.hpp"

namespace av {

static_assert((AudioPlayer::kHistoryLength & (AudioPlayer::kHistoryLength - 1)) == 0,
              "the history is indexed with a mask");

struct AudioPlayer::CachedSpectrum {
    explicit CachedSpectrum(int bins) : analyser(bins), bins(size_t(bins), 0.0f) {}
    SpectrumAnalyser analyser;
    std::vector<float> bins;
    uint64_t version = 0;
    bool valid = false;
};

AudioPlayer::AudioPlayer(Mixer& mixer) : mixer_(&mixer), history_(kHistoryLength, 0.0f) {
    mixer.attach(this);
}

AudioPlayer::~AudioPlayer() {
    if (mixer_) mixer_->detach(this);
}

std::unique_lock<std::mutex> AudioPlayer::lock() const {
    return mixer_ ? std::unique_lock<std::mutex>(mixer_->mutex_) : std::unique_lock<std::mutex>();
}

void AudioPlayer::setClip(std::shared_ptr<const AudioClip> clip) {
    {
        auto guard = lock();
        clip_.swap(clip);
        playing_ = false;
        position_ = 0.0;
    }
    // `clip` now holds the old one and frees it here, outside the lock.
}

void AudioPlayer::setLoop(bool loop) {
    auto guard = lock();
    loop_ = loop;
}

void AudioPlayer::play() {
    auto guard = lock();
    position_ = 0.0;
    playing_ = clip_ && clip_->frames() > 0 && mixer_;
}

void AudioPlayer::stop() {
    auto guard = lock();
    playing_ = false;
    position_ = 0.0;
}

bool AudioPlayer::isPlaying() const {
    auto guard = lock();
    return playing_;
}

void AudioPlayer::setVolume(float volume) {
    auto guard = lock();
    volume_ = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
}

void AudioPlayer::setPitch(float pitch) {
    auto guard = lock();
    pitch_ = pitch >= kMinPitch ? std::min(pitch, kMaxPitch) : kMinPitch;
}

double AudioPlayer::time() const {
    auto guard = lock();
    return clip_ ? position_ / clip_->sampleRate() : 0.0;
}

void AudioPlayer::render(float* stereo, size_t frames, int outputRate) {
    const AudioClip& clip = *clip_;
    const size_t n = clip.frames();
    const double step = double(clip.sampleRate()) / outputRate * pitch_;
    size_t i = 0;
    for (; i < frames && playing_; ++i) {
        const size_t f0 = size_t(position_);
        const float frac = float(position_ - double(f0));
        // Linear interpolation; past the last frame a loop continues from the first and
        // a one-shot fades into silence.
        const size_t f1 = f0 + 1 < n ? f0 + 1 : (loop_ ? 0 : n);
        const float l0 = clip.sample(f0, 0), r0 = clip.sample(f0, 1);
        const float l1 = f1 < n ? clip.sample(f1, 0) : 0.0f;
        const float r1 = f1 < n ? clip.sample(f1, 1) : 0.0f;
        stereo[2 * i] = (l0 + (l1 - l0) * frac) * volume_;
        stereo[2 * i + 1] = (r0 + (r1 - r0) * frac) * volume_;
        position_ += step;
        if (position_ >= double(n)) {
            if (loop_) {
                position_ = std::fmod(position_, double(n));
            } else {
                playing_ = false;
                position_ = 0.0;
            }
        }
    }
    std::fill(stereo + 2 * i, stereo + 2 * frames, 0.0f);
}

void AudioPlayer::record(const float* stereo, size_t frames) {
    const size_t mask = kHistoryLength - 1;
    size_t at = size_t(written_.load(std::memory_order_relaxed)) & mask;
    for (size_t i = 0; i < frames; ++i) {
        const float s = stereo[2 * i];
        history_[at] = s;
        at = (at + 1) & mask;
        silentRun_ = s == 0.0f ? silentRun_ + 1 : 0;
    }
    written_.fetch_add(frames, std::memory_order_release);
}

void AudioPlayer::recordSilence(size_t frames) {
    // Once the whole history is zeros more zeros change nothing: leave the cache's clock
    // alone so an idle player's spectrum is never recomputed.
    if (silentRun_ >= kHistoryLength) return;
    const size_t mask = kHistoryLength - 1;
    size_t at = size_t(written_.load(std::memory_order_relaxed)) & mask;
    for (size_t i = 0; i < frames; ++i) {
        history_[at] = 0.0f;
        at = (at + 1) & mask;
    }
    silentRun_ += frames;
    written_.fetch_add(frames, std::memory_order_release);
}

void AudioPlayer::copyHistory(float* dst, size_t count) const {
    const size_t end = size_t(written_.load(std::memory_order_relaxed)) & (kHistoryLength - 1);
    const size_t start = (end + kHistoryLength - count) & (kHistoryLength - 1);
    const size_t first = std::min(count, kHistoryLength - start);
    std::memcpy(dst, history_.data() + start, first * sizeof(float));
    std::memcpy(dst + first, history_.data(), (count - first) * sizeof(float));
}

std::span<const float> AudioPlayer::spectrum(int channel, int bins) {
    if (channel != 0)
        throw std::invalid_argument("spectrum channel " + std::to_string(channel) +
                                    ": only channel 0 of a player's output is kept");
    SpectrumAnalyser::checkBins(bins);
    const int slotIndex = std::countr_zero(unsigned(bins)) - std::countr_zero(unsigned(SpectrumAnalyser::kMinBins));
    auto& slot = cache_.at(size_t(slotIndex));
    if (!slot) slot = std::make_unique<CachedSpectrum>(bins);
    // The clock only moves forward, so an unchanged count means no new output: no lock needed.
    if (!slot->valid || slot->version != written_.load(std::memory_order_acquire)) {
        {
            auto guard = lock();
            slot->version = written_.load(std::memory_order_relaxed);
            copyHistory(slot->analyser.input(), size_t(slot->analyser.size()));
        }
        slot->analyser.compute(slot->bins.data());
        slot->valid = true;
        ++computations_;
    }
    return slot->bins;
}

void AudioPlayer::getSpectrum(std::vector<float>& out, int channel, int bins) {
    const std::span<const float> s = spectrum(channel, bins);
    out.assign(s.begin(), s.end());
}

}  // namespace av
