// A sound held in memory: interleaved float PCM, mono or stereo, at its own sample rate. A clip
// never changes after it is made, so the mixer thread may read it while the game holds it.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace bf {

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // `samples` is interleaved (L R L R ... for stereo). Null, with an error logged, for a channel
  // count other than 1 or 2, a rate outside 1..384000 Hz or a sample count that is not a whole
  // number of frames; samples that are not finite become silence.
  static AudioClipPtr Create(std::string name, int channels, int frequency, std::vector<float> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  int samples() const { return frames_; }  // frames per channel
  float length() const { return static_cast<float>(frames_) / static_cast<float>(frequency_); }
  const std::vector<float>& data() const { return data_; }
  // Sample of `channel` at `frame`; the caller keeps both in range.
  float At(int frame, int channel) const { return data_[static_cast<size_t>(frame) * channels_ + channel]; }

  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);  // use Create

 private:
  std::string name_;
  int channels_;
  int frequency_;
  int frames_;
  std::vector<float> data_;
};

}  // namespace bf
