// The mixer: sums the playing voices into stereo float frames for SDL's audio callback. The game
// (main thread) starts voices through a locked hand-over queue and steers them through atomic
// controls; the callback thread owns the voice list. When no device can be opened the mixer runs
// silent: it advances the voices by the frame's real time so that playback still ends on time.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"

namespace bf {

// What the main thread can change on a voice while it plays, and what it can read back.
struct VoiceControl {
  std::atomic<float> volume{1.0f};
  std::atomic<bool> mute{false};
  std::atomic<bool> loop{false};
  std::atomic<bool> paused{false};
  std::atomic<bool> stopped{false};   // set by the game; the mixer drops the voice
  std::atomic<bool> finished{false};  // set by the mixer when the voice has ended or was dropped
  std::atomic<int64_t> position{0};   // frames of the clip played so far (wraps with the loop)
};
using VoiceHandle = std::shared_ptr<VoiceControl>;

class AudioMixer : public Subsystem {
 public:
  static constexpr int kDefaultRate = 48000;
  explicit AudioMixer(int outputRate = kDefaultRate);
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The current engine's mixer, or null.
  static AudioMixer* Current();

  // Opens SDL's default output; false (logged once as a warning) leaves the mixer silent.
  bool OpenDevice();
  void CloseDevice();
  bool deviceOpen() const { return device_ != 0; }
  // Holds the output (a minimised window): the voices keep their places and go on when resumed.
  void PauseDevice(bool paused);
  int outputRate() const { return rate_; }

  // Starts a voice; the handle steers it. A null clip gives a handle that is already finished.
  VoiceHandle Play(AudioClipPtr clip, float volume, bool loop, bool mute = false);

  // Writes `frames` stereo frames (L R interleaved) of the mix into `out`, replacing its content.
  // Called by the device thread; tests call it directly.
  void Mix(float* out, int frames);

  // Voices the mixer holds (handed over or waiting to be).
  size_t voiceCount() const;

  void EndFrame() override;

 private:
  struct Voice {
    AudioClipPtr clip;
    VoiceHandle control;
    double position = 0;  // in clip frames
  };
  static void Callback(void* self, uint8_t* stream, int bytes);

  int rate_;
  std::shared_ptr<SharedFloat> master_;  // AudioListener::volume of the mixer's engine
  uint32_t device_ = 0;
  bool warned_ = false;

  mutable std::mutex queueMutex_;  // guards incoming_ only: the game never waits on the mix
  std::vector<Voice> incoming_;
  mutable std::mutex mixMutex_;  // one Mix at a time; guards voices_
  std::vector<Voice> voices_;
  std::vector<float> scratch_;  // silent mode's throw-away output
  double silentFrames_ = 0;
};

}  // namespace bf
