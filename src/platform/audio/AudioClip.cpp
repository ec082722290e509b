/*
 * Turns a vector of samples into a shared, constant clip. Create tests the arguments and repairs
 * the samples before moving them into the constructor, which tests nothing itself.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/engine/Debug.h"

namespace bf {

// Members initialise in declaration order, so frames_ reads the size before data_ takes the
// samples.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(static_cast<int>(samples.size() / static_cast<size_t>(channels))),
      data_(std::move(samples)) {}

AudioClipPtr AudioClip::Create(std::string name, int channels, int frequency, std::vector<float> samples) {
  auto refuse = [&](const char* why) {
    Debug::LogError(fmt::format("AudioClip \"{}\" refused: {}", name, why));
    return AudioClipPtr{};
  };
  // This test comes first because the later ones divide by the channel count.
  if (channels != 1 && channels != 2) return refuse("channels must be 1 or 2");
  if (frequency < 1 || frequency > 384000) return refuse("sample rate must be 1 to 384000 Hz");
  if (samples.size() % static_cast<size_t>(channels) != 0) return refuse("samples are not whole frames");
  // The frame count is stored as an int, so it must fit one.
  if (samples.size() / static_cast<size_t>(channels) > static_cast<size_t>(std::numeric_limits<int>::max()))
    return refuse("too long");
  for (float& s : samples)
    if (!std::isfinite(s)) s = 0;
  return std::make_shared<const AudioClip>(std::move(name), channels, frequency, std::move(samples));
}

}  // namespace bf
