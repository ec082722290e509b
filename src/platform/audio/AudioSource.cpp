/*
 * Turns the component's settings into mixer voices and steers them through the handles that Play
 * returns. A new Play replaces the main voice, while one-shots gather in a list of their own.
 * LateUpdate copies volume, mute and loop to the main voice; one-shots keep the values they
 * started with, and Pause does not reach them.
 */
#include "platform/audio/AudioSource.h"

namespace bf {

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Play() {
  if (voice_) voice_->stopped = true;
  voice_.reset();
  // Kept apart from clip, so that time() divides by the right frequency after clip is reassigned.
  playing_ = clip;
  AudioMixer* m = AudioMixer::Current();
  if (!m || !clip) return;
  voice_ = m->Play(clip, volume, loop, mute);
}

void AudioSource::Stop() {
  if (voice_) voice_->stopped = true;
  voice_.reset();
  for (auto& v : oneShots_) v->stopped = true;
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (voice_) voice_->paused = true;
}

void AudioSource::UnPause() {
  if (voice_) voice_->paused = false;
}

void AudioSource::PlayOneShot(AudioClipPtr other, float volumeScale) {
  AudioMixer* m = AudioMixer::Current();
  if (!m || !other) return;
  // Finished handles are dropped here, which keeps the list from growing with each shot.
  std::erase_if(oneShots_, [](const VoiceHandle& v) { return v->finished.load(); });
  oneShots_.push_back(m->Play(std::move(other), volume * volumeScale, false, mute));
}

bool AudioSource::isPlaying() const { return voice_ && !voice_->finished && !voice_->paused; }

float AudioSource::time() const {
  if (!voice_ || !playing_ || voice_->finished) return 0.0f;
  return static_cast<float>(voice_->position.load()) / static_cast<float>(playing_->frequency());
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::LateUpdate() { Apply(); }

// Field changes reach the voice once a frame.
void AudioSource::Apply() {
  if (!voice_) return;
  voice_->volume = volume;
  voice_->mute = mute;
  voice_->loop = loop;
}

}  // namespace bf
