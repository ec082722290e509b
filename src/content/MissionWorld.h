// The hunt's world: the ground's height field, the terrain and its scenery (trees, rocks, the
// pond) and the day and night skies.
#pragma once

#include <memory>

#include "platform/engine/Math.h"

namespace bf {

class Material;

constexpr float kMapHalf = 80;   // the terrain spans -80..80 on x and z
constexpr float kPlayArea = 72;  // animals stay within -72..72
inline const Vector3 kPondCentre{26, 0, -22};
constexpr float kPondRadius = 9;

// The ground's height at a point of the map.
float GroundAt(float x, float z);
// The terrain (mesh and collider) and the scenery on it.
void BuildTerrain(bool snow);
void BuildScenery(bool snow);
std::shared_ptr<Material> SkyMaterial(bool night);

}  // namespace bf
