// A component that plays a clip through the engine's mixer: Play, Stop, Pause, one-shots, loop,
// volume and mute. Without a mixer in the engine it plays nothing and reports not playing.
#pragma once

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"

namespace bf {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);  // a copy has the settings, not the playback
  ~AudioSource() override;

  AudioClipPtr clip;
  float volume = 1.0f;  // 0..1
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;  // play the clip whenever the source becomes enabled

  // Starts the clip from its beginning (restarting it if it was playing or paused).
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays `other` once on top of whatever plays, at volume × volumeScale; Stop ends it too.
  void PlayOneShot(AudioClipPtr other, float volumeScale = 1.0f);

  // Playing and not paused; false once a clip without loop has played to its end.
  bool isPlaying() const;
  // Seconds into the clip.
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Apply();
  VoiceHandle voice_;
  std::vector<VoiceHandle> oneShots_;
  AudioClipPtr playing_;
};

}  // namespace bf
