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

namespace {
std::atomic<uint64_t> lastPlayerId{0};
}

AudioPlayer::AudioPlayer(Mixer& mixer) : mixer_(&mixer), id_(++lastPlayerId), history_(kHistoryLength, 0.0f) {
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

namespace {

// Copies frames [from, from + count) of a clip scaled by `volume`: the step-1 case, where
// every output frame lands exactly on a clip frame.
template <int Channels>
void copyFrames(const float* clip, size_t from, size_t count, float volume, float* stereo) {
    for (size_t k = 0; k < count; ++k) {
        const float* f = clip + (from + k) * Channels;
        stereo[2 * k] = f[0] * volume;
        stereo[2 * k + 1] = f[Channels - 1] * volume;
    }
}

// Linear interpolation from `position` onward, at most `count` frames and never past the
// clip's end. The frame after the last is the first one when looping and silence when not.
// Returns the frames written; `position` moves on.
template <int Channels>
size_t interpolateFrames(const float* clip, size_t frames, bool loop, double step, double& position,
                         size_t count, float volume, float* stereo) {
    size_t k = 0;
    for (; k < count && position < double(frames); ++k) {
        const size_t f0 = size_t(position);
        const float frac = float(position - double(f0));
        const float* a = clip + f0 * Channels;
        float l1 = 0.0f, r1 = 0.0f;
        if (f0 + 1 < frames || loop) {
            const float* b = clip + (f0 + 1 < frames ? f0 + 1 : 0) * Channels;
            l1 = b[0];
            r1 = b[Channels - 1];
        }
        stereo[2 * k] = (a[0] + (l1 - a[0]) * frac) * volume;
        stereo[2 * k + 1] = (a[Channels - 1] + (r1 - a[Channels - 1]) * frac) * volume;
        position += step;
    }
    return k;
}

}  // namespace

void AudioPlayer::render(float* stereo, size_t frames, int outputRate) {
    const AudioClip& clip = *clip_;
    const size_t n = clip.frames();
    const float* data = clip.samples().data();
    const bool mono = clip.channels() == 1;
    const double step = double(clip.sampleRate()) / outputRate * pitch_;
    size_t i = 0;
    while (i < frames && playing_) {
        float* at = stereo + 2 * i;
        if (step == 1.0 && position_ == std::floor(position_)) {
            const size_t from = size_t(position_);
            const size_t count = std::min(frames - i, n - from);
            mono ? copyFrames<1>(data, from, count, volume_, at) : copyFrames<2>(data, from, count, volume_, at);
            position_ += double(count);
            i += count;
        } else {
            i += mono ? interpolateFrames<1>(data, n, loop_, step, position_, frames - i, volume_, at)
                      : interpolateFrames<2>(data, n, loop_, step, position_, frames - i, volume_, at);
        }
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
    const size_t at = size_t(written_.load(std::memory_order_relaxed)) & (kHistoryLength - 1);
    const size_t first = std::min(frames, kHistoryLength - at);  // up to the ring's end
    float* history = history_.data();
    for (size_t k = 0; k < first; ++k) history[at + k] = stereo[2 * k];
    for (size_t k = first; k < frames; ++k) history[k - first] = stereo[2 * k];
    size_t zeros = 0;  // at the block's end
    while (zeros < frames && stereo[2 * (frames - 1 - zeros)] == 0.0f) ++zeros;
    silentRun_ = zeros == frames ? silentRun_ + frames : zeros;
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
    if (!SpectrumAnalyser::validBins(bins)) SpectrumAnalyser::checkBins(bins);
    constexpr int kFirstSlot = std::countr_zero(unsigned(SpectrumAnalyser::kMinBins));
    auto& slot = cache_[size_t(std::countr_zero(unsigned(bins)) - kFirstSlot)];
    // The clock only moves forward, so an unchanged count means no new output: no lock needed.
    const uint64_t now = written_.load(std::memory_order_acquire);
    if (slot && slot->valid && slot->version == now) return slot->bins;

    if (!slot) slot = std::make_unique<CachedSpectrum>(bins);
    {
        auto guard = lock();
        slot->version = written_.load(std::memory_order_relaxed);
        copyHistory(slot->analyser.input(), size_t(slot->analyser.size()));
    }
    slot->analyser.compute(slot->bins.data());
    slot->valid = true;
    ++computations_;
    return slot->bins;
}

void AudioPlayer::getSpectrum(std::vector<float>& out, int channel, int bins) {
    const std::span<const float> s = spectrum(channel, bins);
    out.assign(s.begin(), s.end());
}

}  // namespace av
