#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.hpp"
#include "platform/audio/AudioClip.hpp"
#include "platform/audio/AudioDevice.hpp"
#include "platform/audio/Mixer.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

class AudioSource;

// The engine's sound: one mixer for every AudioSource, and its clock.
//
// Windowed runs open the sound card, which then pulls the mixer on SDL's audio thread;
// when no card opens the game goes on silently with the headless clock. Headless runs have no
// device: the mixer is advanced by each frame's game time at the end of the frame, so the
// players' output, and the spectrum the bass visualiser reads, move exactly with game time.
// The master volume (0 … 1) is the mixer's.
class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // The engine's audio system; made (and, windowed, the device opened) on first use.
    static AudioSystem& of(Engine& engine);

    Mixer& mixer() { return mixer_; }
    int sampleRate() const { return mixer_.sampleRate(); }
    void setMasterVolume(float volume) { mixer_.setMasterVolume(volume); }
    float masterVolume() const { return mixer_.masterVolume(); }
    bool deviceOpen() const { return device_ && device_->isOpen(); }

    // A clip by its description, made once per engine at the mixer's rate and shared:
    //   "bassTrack"            the looping street-car bass
    //   "engineHum"            the engine tone EngineHum plays
    //   "door"                 a door shutting
    //   "sine HZ [AMPLITUDE]"  a pure tone, whole cycles so it loops cleanly (amplitude 0 … 1, 1 if left out)
    // Throws std::invalid_argument for anything else.
    std::shared_ptr<const AudioClip> clip(const std::string& description);

    // Sources stop when their object is hidden and start again when it is shown (with
    // playOnAwake); AudioSource signs up when it wakes.
    void follow(AudioSource& source);

    void frameEnd() override;

private:
    void followVisibility();

    Engine& engine_;
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;  // declared after the mixer: it closes first
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
    std::vector<Ref<AudioSource>> sources_;
};

}  // namespace av
