#pragma once
#include <cstdint>
#include <string>

namespace av {

class Log;
class Mixer;

// The sound card: opens SDL's default output device for float stereo and lets SDL's audio
// thread pull frames from the mixer. Opening sets the mixer to the rate the device gave and
// makes the device the mixer's clock (Mixer::advance then renders nothing).
// Close the device before its mixer goes; the destructor closes it.
class AudioDevice {
public:
    static constexpr int kBufferFrames = 512;  // about 11 ms at 48 kHz

    explicit AudioDevice(Mixer& mixer, Log* log = nullptr);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts SDL's audio subsystem, opens the device at the mixer's rate (accepting the
    // device's own if it differs) and starts pulling. On failure logs one line, keeps
    // the mixer as it was and returns false; error() says why.
    bool open();
    void close();

    bool isOpen() const { return device_ != 0; }
    int sampleRate() const { return rate_; }          // the device's rate while open
    int bufferFrames() const { return bufferFrames_; }
    const std::string& driver() const { return driver_; }
    const std::string& error() const { return error_; }

private:
    static void pull(void* mixer, uint8_t* stream, int bytes);
    void fail(const std::string& what);

    Mixer& mixer_;
    Log* log_;
    uint32_t device_ = 0;
    int rate_ = 0;
    int bufferFrames_ = 0;
    std::string driver_;
    std::string error_;
};

}  // namespace av
