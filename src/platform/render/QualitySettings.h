// Graphics quality levels (Low, Medium, High) and what each one changes: the 3D render scale, blob
// shadows, the density of rain and snow, and how far objects are drawn. Switchable while running;
// the level is the current engine's (a new engine starts at High).
#pragma once

#include <string>
#include <vector>

namespace bf {

struct QualityLevel {
  std::string name;
  float renderScale = 1.0f;        // the 3D view is drawn at this fraction of the screen size
  bool shadows = true;
  float particleDensity = 1.0f;    // multiplies ParticleSystem::maxParticles
  float drawDistance = 1000.0f;    // objects farther than this (or the far plane) are skipped
};

struct QualitySettings {
  static const std::vector<std::string>& names();
  static int GetQualityLevel();
  // An index outside the list is clamped into it (stored values are not trusted).
  static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
  static const QualityLevel& current();
  static const std::vector<QualityLevel>& levels();
};

}  // namespace bf
