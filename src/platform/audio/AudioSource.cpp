/*
 * Keeps a source's settings in step with a player that is made lazily. The described fields can be
 * filled before any player exists; player() creates it from them, and later setters write to both
 * sides. Clips come from the audio system by description, in awake(), play() or setClip(), and the
 * audio system stops or replays the source as its visibility changes.
 */
#include "platform/audio/AudioSource.hpp"

#include "platform/audio/AudioPlayer.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "platform/schema/Schema.hpp"

namespace av {

void AudioSource::describe(Schema<AudioSource>& s) {
    s.field("clip", &AudioSource::clip_);
    s.field("loop", &AudioSource::loop_);
    s.field("playOnAwake", &AudioSource::playOnAwake_);
    s.field("volume", &AudioSource::volume_);
    s.field("pitch", &AudioSource::pitch_);
    s.call("Play", &AudioSource::Play);
    s.call("Stop", &AudioSource::Stop);
}

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

AudioPlayer& AudioSource::player() {
    if (!player_) {
        player_ = std::make_unique<AudioPlayer>(AudioSystem::of(engine()).mixer());
        player_->setLoop(loop_);
        player_->setVolume(volume_);
        player_->setPitch(pitch_);
        // The player clamps what it is given, so the fields take back the values in force: a
        // described volume of 1.5 reads as 1 from here on.
        volume_ = player_->volume();
        pitch_ = player_->pitch();
    }
    return *player_;
}

void AudioSource::awake() {
    AudioSystem& audio = AudioSystem::of(engine());
    audio.follow(*this);
    AudioPlayer& p = player();
    // A clip set before waking is already in the player and stays; loading it again would stop a
    // sound that is playing.
    if (!clip_.empty() && !p.clip()) p.setClip(audio.clip(clip_));
    if (playOnAwake_) p.play();
}

void AudioSource::onDestroy() {
    if (player_) player_->stop();
}

void AudioSource::setClip(const std::string& description) {
    AudioPlayer& p = player();
    // The lookup throws before anything changes, so an unknown description leaves the old clip,
    // its playback and clip_ as they were.
    p.setClip(description.empty() ? nullptr : AudioSystem::of(engine()).clip(description));
    clip_ = description;
}

void AudioSource::play() {
    AudioPlayer& p = player();
    if (!clip_.empty() && !p.clip()) p.setClip(AudioSystem::of(engine()).clip(clip_));
    p.play();
}

void AudioSource::stop() { player().stop(); }

bool AudioSource::isPlaying() const { return player_ && player_->isPlaying(); }

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    player().setLoop(loop);
}

void AudioSource::setVolume(float volume) {
    player().setVolume(volume);
    // player() in the line above has made player_, so it can be used directly.
    volume_ = player_->volume();
}

void AudioSource::setPitch(float pitch) {
    player().setPitch(pitch);
    pitch_ = player_->pitch();
}

std::span<const float> AudioSource::spectrum(int channel, int bins) { return player().spectrum(channel, bins); }

void AudioSource::getSpectrum(std::vector<float>& out, int channel, int bins) { player().getSpectrum(out, channel, bins); }

}  // namespace av
