// The scene-wide look: ambient light, fog and the sky material (ShaderKind::Sky), one set per engine
// (`RenderSettings::Get().fog`). Game code swaps `skybox` for the time of day. Reset() restores the
// defaults (so does a new engine, and the renderer when a scene unloads); scene builders set the rest.
#pragma once

#include <memory>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Material.h"

namespace bf {

class Light;

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
  bool fog = false;
  FogMode fogMode = FogMode::ExponentialSquared;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  float fogDensity = 0.01f;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  // Sky: a vertical gradient from `color` (zenith) to `secondaryColor` (horizon); optional floats
  // "_SunSize" (disc radius in degrees, 0 = no disc) and "_Stars" (0..1 density, for night skies).
  std::shared_ptr<Material> skybox;
  Ref<Light> sun;

  // The current engine's settings; throws std::logic_error when no engine is current.
  static RenderSettings& Get();
  // Restores the current engine's defaults (nothing to do when no engine is current).
  static void Reset();
};

}  // namespace bf
