// The mission ground, generated in code: a low-poly height-field terrain in a forest or snow
// look with its TerrainCollider, trees and rocks (tagged "obstacle", each with a collider and a
// fading "_Transparency" material for the follow camera), a pond (a trigger tagged "Water"),
// and the rain and snow effects.
//
//   BuiltTerrain BuildTerrain(TerrainLook, TerrainOptions)   the whole ground, centred on the origin
//   GameObject* BuildTree(TerrainLook, unsigned seed, Transform* parent)
//   GameObject* BuildRock(TerrainLook, unsigned seed, Transform* parent)
//   GameObject* BuildWeatherEffect(WeatherEffect, Transform* parent)   a ParticleSystem object
#pragma once

#include <vector>

#include "platform/engine/Math.h"

namespace bf {
class GameObject;
class Transform;
class TerrainCollider;
}  // namespace bf

namespace bf::art {

enum class TerrainLook { Forest = 0, Snow = 1 };  // numbered as the level catalogue's environments
enum class WeatherEffect { Rain, Snow };

struct TerrainOptions {
  float size = 240.0f;  // metres along x and z
  int resolution = 81;  // height samples per side
  int trees = 140;
  int rocks = 50;
  bool pond = true;
  float clearing = 14.0f;  // radius kept free of trees and rocks around the centre (the spawn)
  unsigned seed = 7;
};

struct BuiltTerrain {
  GameObject* root = nullptr;  // "Environment"
  GameObject* ground = nullptr;
  TerrainCollider* collider = nullptr;
  std::vector<GameObject*> obstacles;  // trees and rocks
  GameObject* water = nullptr;
  Vector3 pondCentre{0, 0, 0};
  // The walkable rectangle (x, y = world x, z), a little inside the edges.
  Rect walkArea{};
};

BuiltTerrain BuildTerrain(TerrainLook look, const TerrainOptions& options = {});
GameObject* BuildTree(TerrainLook look, unsigned seed, Transform* parent = nullptr);
GameObject* BuildRock(TerrainLook look, unsigned seed, Transform* parent = nullptr);
GameObject* BuildWeatherEffect(WeatherEffect kind, Transform* parent = nullptr);

}  // namespace bf::art
