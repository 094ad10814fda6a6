/*
 * Checks sample data once, on construction, and works out its frame count; mono() and stereo()
 * wrap that in a shared pointer to const.
 */
#include "platform/audio/AudioClip.hpp"

#include <stdexcept>

namespace av {

AudioClip::AudioClip(std::vector<float> samples, int channels, int sampleRate, std::string name)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate), name_(std::move(name)) {
    // The messages use name_ because the parameter has been moved from. This check must come
    // first: the modulo below would divide by zero with no channels.
    if (channels_ != 1 && channels_ != 2)
        throw std::invalid_argument("audio clip '" + name_ + "': channels must be 1 or 2");
    if (sampleRate_ <= 0)
        throw std::invalid_argument("audio clip '" + name_ + "': sample rate must be positive");
    if (samples_.size() % size_t(channels_) != 0)
        throw std::invalid_argument("audio clip '" + name_ + "': samples are not whole frames");
    // A frame is one sample per channel, so 6 stereo samples make 3 frames.
    frames_ = samples_.size() / size_t(channels_);
}

std::shared_ptr<const AudioClip> AudioClip::mono(std::vector<float> samples, int sampleRate, std::string name) {
    return std::make_shared<const AudioClip>(std::move(samples), 1, sampleRate, std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::stereo(std::vector<float> interleaved, int sampleRate,
                                                   std::string name) {
    return std::make_shared<const AudioClip>(std::move(interleaved), 2, sampleRate, std::move(name));
}

}  // namespace av
