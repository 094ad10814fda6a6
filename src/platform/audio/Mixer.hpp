#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace av {

class AudioPlayer;

// The software mixer: every player summed into interleaved stereo float frames.
//
// Output sample = clamp((Σ player sample × player volume) × master volume, −1, 1): the sum
// is not normalised, so two full-scale players clip, and the master volume applies before
// the clamp, so turning it down removes clipping rather than hiding it.
//
// Windowed, an AudioDevice calls mix() from SDL's audio thread; headless, the game calls
// advance() each frame with the frame time so players' output (and therefore the spectrum)
// moves with game time exactly. While a device pulls, the device is the clock and advance()
// renders nothing, so a frame is never mixed twice.
//
// Each player adds its frames straight into the block being mixed and keeps its own history
// of them as it goes. advance() moves the players on and fills their histories exactly as
// mix() would, but sums no mix: nobody would hear it.
//
// The game thread and the audio thread share one lock: the game side holds it for a few
// assignments, the audio side for one block of at most kBlockFrames. mix() never allocates.
class Mixer {
public:
    static constexpr int kDefaultSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr size_t kBlockFrames = 1024;

    // Throws std::invalid_argument for a rate of 0 or less.
    explicit Mixer(int sampleRate = kDefaultSampleRate);
    ~Mixer();  // detaches the players still alive; they fall silent
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int sampleRate() const { return sampleRate_.load(std::memory_order_relaxed); }
    // The device sets its own rate here when it differs. Throws for a rate of 0 or less.
    void setSampleRate(int rate);

    void setMasterVolume(float volume);  // clamped to 0 … 1
    float masterVolume() const;

    // Renders `frames` interleaved stereo frames (2 × frames floats) into `out`.
    void mix(float* out, size_t frames);

    // Renders as many frames as `seconds` of game time cover at the current rate, keeping
    // the fraction for the next call, without the sound: 60 calls of 1/60 s give exactly one
    // second of frames. Returns the frames rendered.
    size_t advance(double seconds);

    uint64_t framesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }
    bool deviceDriven() const { return deviceDriven_.load(std::memory_order_relaxed); }

private:
    friend class AudioPlayer;
    friend class AudioDevice;

    void attach(AudioPlayer* player);
    void detach(AudioPlayer* player);
    void setDeviceDriven(bool driven) { deviceDriven_.store(driven, std::memory_order_relaxed); }
    void renderFrames(float* out, size_t frames);  // null `out`: the players only, no mix
    void mixBlock(float* out, size_t frames);      // under mutex_

    mutable std::mutex mutex_;
    std::vector<AudioPlayer*> players_;
    float master_ = 1.0f;
    std::atomic<int> sampleRate_;
    std::atomic<uint64_t> framesRendered_{0};
    std::atomic<bool> deviceDriven_{false};

    // advance() only (game thread).
    double pendingFrames_ = 0.0;
};

}  // namespace av
