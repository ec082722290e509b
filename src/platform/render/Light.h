// A light component. Only directional lights shade the scene: the light travels along the
// transform's forward direction; the first enabled one (or RenderSettings::Get().sun) is the sun.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Tracked.h"

namespace bf {

enum class LightType { Directional, Point };

class Light : public Component, public Tracked<Light> {
 public:
  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;

  // The light that shades the scene now: RenderSettings::Get().sun when live, else the first live directional light.
  static Light* sun();
};

}  // namespace bf
