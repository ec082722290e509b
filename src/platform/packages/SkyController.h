// The sky and weather of a map: an hour of day that sets the sky's colours and the sun's angle and
// colour, and a weather that changes gradually (its transition progress runs 0..1) while rain or
// snow fades in and the sky greys over. Hours wrap into [0, 24).
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

namespace bf {

class Light;
class ParticleSystem;

enum class SkyWeather { Clear, Cloudy, Rain, Snow };

class SkyController : public Component {
 public:
  static inline Published<SkyController> Instance;

  // Hour of day in [0, 24); assigned values wrap (25 is 1 in the morning, -1 is 23).
  float timeOfDay() const { return hour_; }
  void SetTimeOfDay(float hour);
  // Game hours that pass per second of game time; 0 keeps the hour still.
  float hoursPerSecond = 0;

  // Starts a change to `weather` taking `seconds` of game time (0: at once). The progress restarts
  // from 0 even when the same weather is asked again.
  void SetWeather(SkyWeather weather, float seconds = 5.0f);
  SkyWeather weather() const { return target_; }
  SkyWeather previousWeather() const { return from_; }
  // How far the latest weather change has gone, 0..1 (1 when none is running).
  float weatherTransition() const { return progress_; }

  // Driven by the controller when set: the sun's rotation and colour, and the rain and snow
  // effects (played while their weather holds any share, their density following the share).
  Ref<Light> sun;
  Ref<ParticleSystem> rain;
  Ref<ParticleSystem> snow;
  // Writes the sky colours, ambient light and fog colour of RenderSettings every frame.
  bool driveRenderSettings = true;

  // What the current hour and weather give, for drawing and tests.
  Color zenithColor() const;
  Color horizonColor() const;
  Color sunColor() const;
  float sunElevation() const;       // degrees above the horizon; negative at night
  float daylight() const;           // 0 at night .. 1 at noon
  float share(SkyWeather w) const;  // the weight of `w` in the blend of old and new weather

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Apply();
  float hour_ = 12;
  SkyWeather from_ = SkyWeather::Clear, target_ = SkyWeather::Clear;
  float progress_ = 1;
  float duration_ = 0;
  int rainBase_ = -1, snowBase_ = -1;  // the effects' designed particle counts
  std::shared_ptr<Material> skyMaterial_;
};

}  // namespace bf
