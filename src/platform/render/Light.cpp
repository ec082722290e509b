/*
 * Chooses the directional light that acts as the sun, and restores the shared render settings to
 * their defaults.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSettings.h"

namespace bf {

Light* Light::sun() {
  if (Light* s = RenderSettings::sun.get(); s && IsLiveInCurrentEngine(s) && s->type == LightType::Directional)
    return s;
  for (Light* l : instances())
    if (l->type == LightType::Directional && IsLiveInCurrentEngine(l)) return l;
  return nullptr;
}

void RenderSettings::Reset() {
  ambientLight = {0.35f, 0.37f, 0.42f, 1.0f};
  fog = false;
  fogMode = FogMode::ExponentialSquared;
  fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
  fogDensity = 0.01f;
  fogStartDistance = 0.0f;
  fogEndDistance = 300.0f;
  skybox.reset();
  // Cleared, so that Light::sun() goes back to searching instances() for a live directional light.
  sun = nullptr;
}

}  // namespace bf
