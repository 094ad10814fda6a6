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
        settle();  // while the frames it notes are still there to read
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

// The kernels below write channel 0 of each frame they make, scaled by the volume, to
// `history` and, when there is a mix, add both channels into it. The mix is never −0 (it
// starts at +0 and only sums), so leaving out a voice that adds ±0 leaves it bit for bit as
// it was.

// The step-1 case, where every output frame lands exactly on a clip frame: `count` frames
// from `clip` on.
template <int Channels>
void copyFrames(const float* __restrict clip, size_t count, float volume, float* __restrict mix,
                float* __restrict history) {
    if (!mix) {  // headless, every frame: unrolled, the loop's own upkeep costs less than its work
#pragma GCC unroll 4
        for (size_t k = 0; k < count; ++k) history[k] = clip[k * Channels] * volume;
        return;
    }
    for (size_t k = 0; k < count; ++k) {
        const float left = clip[k * Channels] * volume;
        const float right = clip[k * Channels + Channels - 1] * volume;
        history[k] = left;
        mix[2 * k] += left;
        mix[2 * k + 1] += right;
    }
}

// Linear interpolation from `position` onward, at most `count` frames and never past the
// clip's end. The frame after the last is the first one when looping and silence when not.
// Returns the frames made; `position` moves on.
template <int Channels>
size_t interpolateFrames(const float* __restrict clip, size_t frames, bool loop, double step, double& position,
                         size_t count, float volume, float* __restrict mix, float* __restrict history) {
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
        const float left = (a[0] + (l1 - a[0]) * frac) * volume;
        history[k] = left;
        if (mix) {
            mix[2 * k] += left;
            mix[2 * k + 1] += (a[Channels - 1] + (r1 - a[Channels - 1]) * frac) * volume;
        }
        position += step;
    }
    return k;
}

}  // namespace

void AudioPlayer::render(float* mix, size_t frames, int outputRate) {
    const AudioClip& clip = *clip_;
    const size_t n = clip.frames();
    const float* data = clip.samples().data();
    const bool mono = clip.channels() == 1;
    const double step = double(clip.sampleRate()) / outputRate * pitch_;
    const float volume = volume_;
    const bool onClipFrames = step == 1.0 && position_ == std::floor(position_);
    if (!mix && onClipFrames && defer(data, clip.channels(), n, volume, frames)) return;
    settle();
    float* const out = volume == 0.0f ? nullptr : mix;  // ±0 added changes nothing
    constexpr size_t kMask = kHistoryLength - 1;
    const size_t begin = size_t(written_.load(std::memory_order_relaxed)) & kMask;
    size_t at = begin;
    size_t i = 0;
    while (i < frames && playing_) {
        // A run ends at the block's end, the clip's end or the history ring's end.
        const size_t room = std::min(frames - i, kHistoryLength - at);
        float* const to = out ? out + 2 * i : nullptr;
        float* const history = history_.data() + at;
        size_t made;
        if (onClipFrames) {
            const size_t from = size_t(position_);
            made = std::min(room, n - from);
            mono ? copyFrames<1>(data + from, made, volume, to, history)
                 : copyFrames<2>(data + 2 * from, made, volume, to, history);
            position_ += double(made);
        } else {
            made = mono ? interpolateFrames<1>(data, n, loop_, step, position_, room, volume, to, history)
                        : interpolateFrames<2>(data, n, loop_, step, position_, room, volume, to, history);
        }
        i += made;
        at = (at + made) & kMask;
        if (position_ >= double(n)) {
            if (loop_) {
                position_ = std::fmod(position_, double(n));
            } else {
                playing_ = false;
                position_ = 0.0;
            }
        }
    }
    zeroHistory(at, frames - i);  // a one-shot's end: silence for the rest of the block
    size_t zeros = 0;             // at the block's end
    while (zeros < frames && history_[(begin + frames - 1 - zeros) & kMask] == 0.0f) ++zeros;
    silentRun_ = zeros == frames ? silentRun_ + frames : zeros;
    written_.fetch_add(frames, std::memory_order_release);
}

bool AudioPlayer::defer(const float* clip, int channels, size_t clipFrames, float volume, size_t frames) {
    const size_t from = size_t(position_);
    if (!loop_ && clipFrames - from < frames) return false;  // a one-shot ending early: silence follows
    Deferred& d = deferred_;
    if (d.count > 0 && (d.clip != clip || std::bit_cast<uint32_t>(d.volume) != std::bit_cast<uint32_t>(volume) ||
                        (d.start + d.count) % clipFrames != from))
        settle();
    if (d.count == 0) d = {clip, channels, clipFrames, from, volume, 0};
    d.count += frames;
    // Where the runs would have left the clip.
    const size_t end = from + frames;
    if (loop_) {
        position_ = double(end % clipFrames);
    } else if (end == clipFrames) {
        playing_ = false;
        position_ = 0.0;
    } else {
        position_ = double(end);
    }
    size_t zeros = 0;  // at the block's end
    for (size_t f = (end - 1) % clipFrames; zeros < frames && clip[f * size_t(channels)] * volume == 0.0f;
         f = f == 0 ? clipFrames - 1 : f - 1)
        ++zeros;
    silentRun_ = zeros == frames ? silentRun_ + frames : zeros;
    written_.fetch_add(frames, std::memory_order_release);
    return true;
}

void AudioPlayer::settle() {
    Deferred& d = deferred_;
    if (d.count == 0) return;
    constexpr size_t kMask = kHistoryLength - 1;
    size_t left = size_t(std::min<uint64_t>(d.count, kHistoryLength));  // older frames are overwritten anyway
    size_t at = size_t(written_.load(std::memory_order_relaxed) - left) & kMask;
    size_t frame = size_t((d.start + d.count - left) % d.clipFrames);
    while (left > 0) {
        const size_t run = std::min({left, kHistoryLength - at, d.clipFrames - frame});
        float* const history = history_.data() + at;
        d.channels == 1 ? copyFrames<1>(d.clip + frame, run, d.volume, nullptr, history)
                        : copyFrames<2>(d.clip + 2 * frame, run, d.volume, nullptr, history);
        at = (at + run) & kMask;
        frame = frame + run == d.clipFrames ? 0 : frame + run;
        left -= run;
    }
    d.count = 0;
}

void AudioPlayer::zeroHistory(size_t at, size_t count) {
    while (count > 0) {
        const size_t run = std::min(count, kHistoryLength - at);
        std::fill_n(history_.data() + at, run, 0.0f);
        at = (at + run) & (kHistoryLength - 1);
        count -= run;
    }
}

void AudioPlayer::recordSilence(size_t frames) {
    // Once the whole history is zeros more zeros change nothing: leave the cache's clock
    // alone so an idle player's spectrum is never recomputed.
    settle();
    if (silentRun_ >= kHistoryLength) return;
    zeroHistory(size_t(written_.load(std::memory_order_relaxed)) & (kHistoryLength - 1), frames);
    silentRun_ += frames;
    written_.fetch_add(frames, std::memory_order_release);
}

void AudioPlayer::copyHistory(float* dst, size_t count) {
    settle();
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
