#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/AudioClip.hpp"
#include "platform/audio/SpectrumAnalyser.hpp"

namespace av {

class Mixer;

// One voice of the mixer: a clip, looping or not, with its volume and pitch.
//
// Threads: the setters and getters run on the game thread; the mixer renders the player on
// whichever thread calls Mixer::mix or Mixer::advance (the device's callback when windowed,
// the game thread headless). Both sides touch
// the shared state only under the mixer's lock, for a few assignments at a time.
//
// Output history: the mixer keeps the last kHistoryLength samples of this player's channel 0
// after the player's volume and before the master volume. The spectrum reads it, so a car
// stereo's speaker keeps pumping with what that stereo plays however far the listener turns
// the game's volume down, and a quieter stereo pumps less. Headless, output on the clip's own
// frames is only noted as it plays and written to the history when it is read (see defer()),
// so a stereo nobody looks at costs next to nothing; the lock is then held for that writing,
// at most one history's length of samples.
//
// The mixer must outlive its players' use of it; a player whose mixer is gone is silent.
class AudioPlayer {
public:
    static constexpr float kMinPitch = 1.0f / 16.0f;
    static constexpr float kMaxPitch = 16.0f;
    static constexpr size_t kHistoryLength = 2 * SpectrumAnalyser::kMaxBins;

    explicit AudioPlayer(Mixer& mixer);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    // A new clip stops the player; the old clip is released on this thread.
    void setClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    void setLoop(bool loop);
    bool loop() const { return loop_; }

    // play() starts from the clip's beginning, also when already playing; without a clip,
    // or with an empty one, nothing plays. stop() silences and rewinds.
    void play();
    void stop();
    bool isPlaying() const;  // false once a non-looping clip has played to its end

    void setVolume(float volume);  // clamped to 0 … 1
    float volume() const { return volume_; }
    // Playback speed: 2 plays an octave up and twice as fast. Clamped to kMinPitch … kMaxPitch.
    void setPitch(float pitch);
    float pitch() const { return pitch_; }

    double time() const;  // seconds into the clip

    // The magnitude spectrum of this player's recent output (scale in SpectrumAnalyser.hpp):
    // the last 2 × bins samples of channel 0, rectangular window, bins covering
    // 0 … half the mixer's rate, bin k at k × rate / (2 × bins) Hz. Fills exactly `bins`
    // values. Computed at most once per block of new output and per bin count; reads in
    // between serve the cached bins. Game thread only.
    // Throws std::invalid_argument for a channel other than 0 (only channel 0 is kept) or
    // a bin count that is not a power of two in 64 … 8192.
    void getSpectrum(std::vector<float>& out, int channel, int bins);
    // The same bins read where they are cached, valid until the next read of this bin count
    // or the player goes. A caller reading many times a frame wants this one: a cached read
    // costs a few nanoseconds, a copy of 1024 bins about fifty.
    std::span<const float> spectrum(int channel, int bins);

    uint64_t spectrumComputations() const { return computations_; }  // FFTs run so far
    // What the spectrum is a function of: this player (an id no other player of the process
    // has, unlike its address) and its output so far. Equal stamps read equal bins.
    struct SpectrumStamp {
        uint64_t player = 0;
        uint64_t written = 0;
        friend bool operator==(const SpectrumStamp&, const SpectrumStamp&) = default;
    };
    SpectrumStamp spectrumStamp() const { return {id_, written_.load(std::memory_order_acquire)}; }

private:
    friend class Mixer;
    struct CachedSpectrum;

    std::unique_lock<std::mutex> lock() const;

    // Audio side, under the mixer's lock. render() plays the next `frames` frames, adding
    // them into the interleaved stereo `mix` (none when null: output nobody hears) and keeping
    // channel 0 in the history either way; a player that is not playing records silence.
    void render(float* mix, size_t frames, int outputRate);
    void recordSilence(size_t frames);
    void zeroHistory(size_t at, size_t count);
    void copyHistory(float* dst, size_t count);
    // With no mix, a block that lies on the clip's own frames (pitch 1 at the clip's rate) and
    // does not end a one-shot early is only noted: its history is written when something reads
    // it or writes after it, and then only the last kHistoryLength frames. Returns false for
    // any other block.
    bool defer(const float* clip, int channels, size_t clipFrames, float volume, size_t frames);
    void settle();  // writes the noted frames to history_

    Mixer* mixer_;
    const uint64_t id_;

    // Written on the game thread under the lock; the audio side reads them under the lock.
    std::shared_ptr<const AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;

    // Both sides write these.
    bool playing_ = false;
    double position_ = 0.0;  // in clip frames

    std::vector<float> history_;
    // The newest `count` frames of output, not yet in history_ (see defer): frame j is clip
    // frame (start + j) mod clipFrames, at `volume`.
    struct Deferred {
        const float* clip = nullptr;
        int channels = 1;
        size_t clipFrames = 0;
        size_t start = 0;
        float volume = 0.0f;
        uint64_t count = 0;
    };
    Deferred deferred_;
    std::atomic<uint64_t> written_{0};  // samples ever written to history_; the cache's clock
    size_t silentRun_ = kHistoryLength;  // trailing zeros in history_ (it starts silent)

    // Game thread only.
    std::array<std::unique_ptr<CachedSpectrum>, 8> cache_;  // one per bin count 64 … 8192
    uint64_t computations_ = 0;
};

}  // namespace av
