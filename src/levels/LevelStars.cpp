/*
 * Reads and writes each level's best star count in the preference store, clamping on both sides.
 */
#include "levels/LevelStars.h"

#include <algorithm>
#include <string>

#include "core/GlobalValues.h"
#include "platform/store/PreferenceStore.h"

namespace bf {
namespace {
const std::string kStars = "Stars";
}  // namespace

int LevelStars::Of(int index) { return std::clamp(PlayerPrefs::GetInt(IndexedKey(kStars, index)), 0, kMost); }

void LevelStars::Keep(int index, int stars) {
  stars = std::clamp(stars, 0, kMost);
  // Strictly greater, so an equal or worse result writes nothing.
  if (stars > Of(index)) PlayerPrefs::SetInt(IndexedKey(kStars, index), stars);
}

}  // namespace bf
