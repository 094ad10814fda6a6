/*
 * Connects SDL's audio output to the mixer and undoes that on close. open() starts the subsystem,
 * then the device, then sets up the mixer, and only then lets the callback run; from there pull()
 * fills each buffer on SDL's thread, touching the mixer alone. close() ends the callbacks before
 * it hands the mixer its own clock back. A nonzero device id marks the open state, so a second
 * open or close does nothing.
 */
#include "platform/audio/AudioDevice.hpp"

#include <SDL.h>

#include "platform/app/Log.hpp"
#include "platform/audio/Mixer.hpp"

namespace av {

AudioDevice::AudioDevice(Mixer& mixer, Log* log) : mixer_(mixer), log_(log) {}

AudioDevice::~AudioDevice() { close(); }

void AudioDevice::fail(const std::string& what) {
    error_ = what + ": " + SDL_GetError();
    if (log_) log_->write("audio: " + error_ + "; the game plays without sound");
}

bool AudioDevice::open() {
    if (isOpen()) return true;
    error_.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        fail("cannot start SDL audio");
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = mixer_.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = kBufferFrames;
    want.callback = &AudioDevice::pull;
    want.userdata = &mixer_;
    SDL_AudioSpec have{};
    // Format and channel count stay ours (SDL converts if the card differs); the rate and
    // buffer size may be the card's, and the mixer follows the rate.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0) {
        // SDL's error text is read before the subsystem shuts down, which could replace it. SDL
        // counts subsystem starts, so the quit balances the init above.
        fail("cannot open the audio device");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = id;
    rate_ = have.freq;
    bufferFrames_ = have.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    // SDL opens a device paused, so the mixer has its rate and clock settled before the first
    // pull.
    mixer_.setSampleRate(rate_);
    mixer_.setDeviceDriven(true);
    SDL_PauseAudioDevice(device_, 0);
    if (log_)
        log_->write("audio: " + driver_ + " device at " + std::to_string(rate_) + " Hz, " +
                    std::to_string(bufferFrames_) + " frames a buffer");
    return true;
}

void AudioDevice::close() {
    if (!isOpen()) return;
    SDL_CloseAudioDevice(device_);  // waits for a callback in progress
    device_ = 0;
    mixer_.setDeviceDriven(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::pull(void* mixer, uint8_t* stream, int bytes) {
    // SDL counts bytes: 4096 bytes at 8 a stereo float frame are 512 frames.
    const size_t frames = size_t(bytes) / (sizeof(float) * Mixer::kChannels);
    static_cast<Mixer*>(mixer)->mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace av
