#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace av {

// Sample data a player plays: mono or stereo float frames at their own rate.
// Immutable once made, so players on the audio thread can read it while the game thread
// holds it too; share it with std::shared_ptr<const AudioClip>.
class AudioClip {
public:
    // `samples` is interleaved when stereo. Throws std::invalid_argument for a channel
    // count other than 1 or 2, a rate of 0 or less, or a sample count that is not a whole
    // number of frames.
    AudioClip(std::vector<float> samples, int channels, int sampleRate, std::string name = {});

    static std::shared_ptr<const AudioClip> mono(std::vector<float> samples, int sampleRate,
                                                 std::string name = {});
    static std::shared_ptr<const AudioClip> stereo(std::vector<float> interleaved, int sampleRate,
                                                   std::string name = {});

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return frames_; }
    double length() const { return double(frames_) / sampleRate_; }  // seconds
    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }

    // One channel of one frame; a mono clip answers the same for both channels.
    float sample(size_t frame, int channel) const {
        return samples_[frame * channels_ + (channels_ == 2 ? channel : 0)];
    }

private:
    std::vector<float> samples_;
    int channels_;
    int sampleRate_;
    size_t frames_;
    std::string name_;
};

}  // namespace av
