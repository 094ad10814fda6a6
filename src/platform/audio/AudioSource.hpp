#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"

namespace av {

class AudioPlayer;
template <class T> class Schema;

// A sound on a scene object, played through the engine's mixer:
//   {"type": "AudioSource", "clip": "bassTrack", "loop": true, "playOnAwake": true, "volume": 0.8}
// `clip` is a description AudioSystem::clip understands ("bassTrack", "engineHum", "door",
// "sine 60"); empty means no clip. The clip is loaded and, with playOnAwake, started when the
// component wakes; an unknown clip fails that wake with the reason in the log.
// Hiding the object (or disabling the component) stops the sound; showing it again plays it
// from the start when playOnAwake is set, so only the stereo of the car in use plays.
// Bindable: Play, Stop.
class AudioSource : public Component {
public:
    static void describe(Schema<AudioSource>& s);

    AudioSource();
    ~AudioSource() override;

    void awake() override;
    void onDestroy() override;

    void Play() { play(); }
    void Stop() { stop(); }

    // Loads a clip now (stopping what played); throws std::invalid_argument for an unknown one.
    void setClip(const std::string& description);
    const std::string& clip() const { return clip_; }
    void play();
    void stop();
    bool isPlaying() const;

    void setLoop(bool loop);
    bool loop() const { return loop_; }
    bool playOnAwake() const { return playOnAwake_; }
    void setVolume(float volume);  // clamped to 0 … 1
    float volume() const { return volume_; }
    void setPitch(float pitch);
    float pitch() const { return pitch_; }

    // The spectrum of this source's output (see AudioPlayer::spectrum): the cached bins in
    // place, valid until the next read of that bin count.
    std::span<const float> spectrum(int channel, int bins);
    void getSpectrum(std::vector<float>& out, int channel, int bins);

    // The mixer's voice behind this source, made on first use.
    AudioPlayer& player();

private:
    friend class AudioSystem;

    std::string clip_;
    bool loop_ = false;
    bool playOnAwake_ = true;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;

    std::unique_ptr<AudioPlayer> player_;
    bool shown_ = false;  // active and enabled at the audio system's last look
};

}  // namespace av
