// The hunt's world: the ground's height field, the terrain with its scenery (trees, rocks, the
// pond), the hills and forest beyond the map's edge, the skies, light and fog of each time of day
// and weather, the rain and snow, and what each mission kind puts near the start (the waterhole
// of a drinking level, the den and the thing to carry to it on a carry level).
#pragma once

#include <memory>

#include "levels/LevelManager.h"
#include "platform/engine/Math.h"

namespace bf {

class GameManager;
class Material;

constexpr float kMapHalf = 80;   // the terrain spans -80..80 on x and z
constexpr float kPlayArea = 72;  // animals stay within -72..72
inline const Vector3 kPondCentre{26, 0, -22};
constexpr float kPondRadius = 9;
// The drinking level's waterhole, a step from the start (the spawn point at the origin, facing +z).
inline const Vector3 kWaterhole{3.4f, 0, 2.8f};
constexpr float kWaterholeRadius = 2.0f;
// The den of a carry level, to the start's left, and where the thing to carry lies.
inline const Vector3 kDen{-5.2f, 0, 1.2f};
inline const Vector3 kCarryStart{4.0f, 0, 11.0f};

// What a mission's world looks like: the map and the kind from its level, the time of day and the
// weather as the level selection stored them (the values SetupWeatherSystem applies).
struct MissionLook {
  bool snow = false;
  bool night = false;
  int weather = 0;  // a Wheather value
  LevelManager::LevelType kind = LevelManager::LevelType::OpenAttack;

  bool rain() const { return weather == 2 || weather == 3; }
  bool snowfall() const { return weather == 4 || weather == 5; }
  bool heavy() const { return weather == 3 || weather == 5; }
};
MissionLook LookOf(const LevelManager::Levels* level);

// The ground's height at a point of the map.
float GroundAt(float x, float z);
// The terrain (mesh and collider, with the hills and forest round it) and the scenery on it.
void BuildTerrain(bool snow);
void BuildScenery(bool snow);
void BuildHorizon(bool snow);  // the hills and forest beyond the edge
// The sky of a time of day under a weather, the sun's (or moon's) colour, and the ambient light and
// fog that go with them.
std::shared_ptr<Material> SkyMaterial(bool night, int weather = 0);
Color SunColour(bool night, int weather = 0);
void ApplyAmbientAndFog(const MissionLook& look);
// The rain and snow effects (hidden; SetupWeatherSystem shows the one the weather asks for).
void BuildWeatherEffects(GameManager& gm, const MissionLook& look);
// What the mission kind puts near the start.
void BuildMissionProps(const MissionLook& look);

}  // namespace bf
