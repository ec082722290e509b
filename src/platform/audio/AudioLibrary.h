// The game's sounds, synthesised in code on first use and shared afterwards: "click", "bite",
// "roar", "pickup", "fanfare" (mission complete), "fail" (mission failed) and "music" (a calm
// loop of four bars that joins seamlessly end to start).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace bf {

struct AudioLibrary {
  // The clip of that name, or null for a name the library does not know.
  static AudioClipPtr Get(std::string_view name);
  static const std::vector<std::string>& Names();
};

}  // namespace bf
