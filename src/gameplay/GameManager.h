// The gameplay scene's mission controller. Holds the lighting of each time of day.
#pragma once

#include <memory>
#include <vector>

#include "core/ArtRef.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Material.h"

namespace bf {

class GameManager : public Component {
 public:
  enum class Times { Day = 0, Night = 1 };
  enum class Weather { Clear = 0, CloudSky = 1, LightRain = 2, HeavyRain = 3, LightSnow = 4, HeavySnow = 5 };

  struct TimeSetting {
    Times _Times = Times::Day;
    ArtRef<Material> _SkyBox;
    float DLAngleX = 0, DLAngleY = 0, DLAngleZ = 0;
    Color DLColor{0, 0, 0, 0};
  };

  static inline Ref<GameManager> Instance;

  std::vector<TimeSetting> Setting;  // by time of day: 0 Day, 1 Night
  Weather weather = Weather::Clear;  // declared by the design, read by nothing
};

}  // namespace bf
