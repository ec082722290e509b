// The scene-wide look: ambient light, fog and the sky material (ShaderKind::Sky). Game code swaps
// `skybox` for the time of day. Reset() restores the defaults; scene builders set the rest.
#pragma once

#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Material.h"

namespace bf {

class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  static inline Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
  static inline bool fog = false;
  static inline FogMode fogMode = FogMode::ExponentialSquared;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline float fogDensity = 0.01f;
  static inline float fogStartDistance = 0.0f;
  static inline float fogEndDistance = 300.0f;
  // Sky: a vertical gradient from `color` (zenith) to `secondaryColor` (horizon); optional floats
  // "_SunSize" (disc radius in degrees, 0 = no disc) and "_Stars" (0..1 density, for night skies).
  static inline std::shared_ptr<Material> skybox;
  static inline Ref<Light> sun;

  static void Reset();
};

}  // namespace bf
