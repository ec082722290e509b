// The stars a player has earned on each level: 0 (never completed) to 3, the best of every
// completion, kept in the preference store under "Stars<level index>". The completion books them
// with its reward; the level selection shows them.
#pragma once

namespace bf {

struct LevelStars {
  static constexpr int kMost = 3;
  // The best stars of level `index` (0..3; a stored value out of range reads as the nearest).
  static int Of(int index);
  // Keeps `stars` (clamped to 0..3) for level `index` when it beats what is stored.
  static void Keep(int index, int stars);
};

}  // namespace bf
