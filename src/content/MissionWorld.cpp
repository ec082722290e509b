/*
 * Builds the mission's outdoor world in code: ground, scenery, far hills, sky, weather and the
 * props of the mission's kind. GroundAt is the single source of height, so the collider, the
 * visible mesh, the hills beyond the edge and the placed objects agree without asking each other.
 * Scatter comes from hashes with fixed seeds, so a layout repeats from run to run. LookOf gathers
 * level and global settings into one MissionLook, and LookOfSky turns night and weather into the
 * colours shared by sky, sun, ambient light and fog. The weather objects are built inactive and
 * handed to the manager.
 */
#include "content/MissionWorld.h"

#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "content/art/Canvas.h"
#include "content/art/MeshBuilder.h"
#include "core/GlobalValues.h"
#include "gameplay/CarryItem.h"
#include "gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"

namespace bf {
namespace {

// ---------------------------------------------------------------------------------------------
// Map layout

constexpr int kTerrainRes = 65;
// Must stay below kMapHalf, since GroundAt divides by the difference between them.
constexpr float kHillsFrom = 56;  // where the rim's hills start to rise

}  // namespace

// Depends only on the position and fixed noise seeds, so any caller can ask for a height without
// the terrain existing. The steps are ordered: clearing and pond reshape the rolling noise first,
// and the rim's hills are added last, so neither flattens them.
float GroundAt(float x, float z) {
  float h = 2.2f * art::Fbm(x * 0.018f + 3.1f, z * 0.018f + 7.3f, 11u, 4) - 1.1f;
  // A flat clearing round the spawn point and a hollow for the pond.
  float centre = std::sqrt(x * x + z * z);
  // The factor is 0 up to 6 m from the origin, 0.5 at 13 m and 1 from 20 m on, so the clearing
  // blends into the noise without a step.
  h *= Mathf::Clamp01((centre - 6.0f) / 14.0f);
  float pond = Vec3::Distance({x, 0, z}, kPondCentre);
  // The blend is 0 at kPondRadius - 2, giving the bed at -0.8, and 1 at kPondRadius + 4, where h
  // is unchanged and the bank meets the land smoothly. The water in BuildScenery lies at -0.35, so
  // the bed must stay below that.
  if (pond < kPondRadius + 4) h = Mathf::Lerp(-0.8f, h, (pond - kPondRadius + 2) / 6.0f);
  // Hills rise along the rim, so the map ends in wooded slopes rather than at an edge.
  const float edge = std::max(std::abs(x), std::abs(z));
  // Uses the larger of |x| and |z|, so the slope follows the square map's sides rather than a
  // circle, and the rise reaches 1 exactly at the edge.
  const float rise = Mathf::SmoothStep(0, 1, (edge - kHillsFrom) / (kMapHalf - kHillsFrom));
  h += rise * (6.5f + 3.5f * art::Fbm(x * 0.05f + 1.7f, z * 0.05f + 4.1f, 13u, 2));
  return h;
}

// ---------------------------------------------------------------------------------------------
// The world

void BuildTerrain(bool snow) {
  GameObject* ground = GameObject::Create("Terrain");
  // The object sits at the map's lower corner because mesh and height field count from 0 to 2 *
  // kMapHalf; GroundAt is asked in world coordinates, hence the -kMapHalf in the sampling loop.
  ground->transform()->SetPosition({-kMapHalf, 0, -kMapHalf});
  std::vector<float> heights;
  heights.reserve(kTerrainRes * kTerrainRes);
  // 65 samples a side make 64 cells, so the last sample falls on the far edge. Heights are stored
  // row by row, with z * kTerrainRes + x as the index.
  const float step = 2 * kMapHalf / (kTerrainRes - 1);
  for (int z = 0; z < kTerrainRes; ++z)
    for (int x = 0; x < kTerrainRes; ++x) heights.push_back(GroundAt(-kMapHalf + x * step, -kMapHalf + z * step));
  // The collider takes the same samples as the mesh below, so what is walked on matches what is
  // seen.
  ground->AddComponent<TerrainCollider>()->SetHeights(kTerrainRes, kTerrainRes, heights, {2 * kMapHalf, 2 * kMapHalf});

  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Terrain";
  // Snow a little below white, so the display's white text keeps its contrast on it.
  const Color grassA = snow ? Color(0.82f, 0.85f, 0.91f) : Color(0.32f, 0.52f, 0.2f);
  const Color grassB = snow ? Color(0.66f, 0.72f, 0.83f) : Color(0.5f, 0.6f, 0.25f);
  for (int z = 0; z < kTerrainRes - 1; ++z)
    for (int x = 0; x < kTerrainRes - 1; ++x) {
      Vector3 q[4];
      // Corners run round the cell: (x, z), (x+1, z), (x+1, z+1), (x, z+1). The index list further
      // down relies on this order.
      const int ix[4] = {x, x + 1, x + 1, x}, iz[4] = {z, z, z + 1, z + 1};
      for (int k = 0; k < 4; ++k)
        q[k] = {ix[k] * step, heights[static_cast<size_t>(iz[k] * kTerrainRes + ix[k])], iz[k] * step};
      float n = art::Fbm(x * 0.21f, z * 0.21f, 4u, 3);
      Color c = art::Mix(grassA, grassB, n);
      if (snow) {
        // Wind-drifted snow: brighter crests and blue hollows.
        c = art::Shade(c, 0.94f + 0.1f * art::Fbm(x * 0.45f, z * 0.45f, 9u, 2));
      }
      // Each cell gets four vertices of its own instead of sharing them with its neighbours, so
      // its colour stays uniform and is not blended across the border.
      const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
      for (int k = 0; k < 4; ++k) {
        mesh->vertices.push_back(q[k]);
        mesh->colors.push_back(c);
        mesh->uv.push_back({0, 0});
      }
      // Two triangles split along the diagonal from corner 0 to corner 2, both wound so that the
      // cross product of their edges points up, the same rule UpFacingTriangle keeps for the
      // hills.
      for (uint32_t idx : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->triangles.push_back(base + idx);
    }
  mesh->RecalculateNormals();
  ground->AddComponent<MeshFilter>()->sharedMesh = mesh;
  ground->AddComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit);
  // The hills start on this terrain's boundary, so they are built along with it; they read
  // GroundAt again, not the height list.
  BuildHorizon(snow);
}

// Makes one tree mesh and one rock mesh, then places scaled and turned copies. Fixed hash seeds
// keep the obstacles in the same spots each time; snow changes the colours and adds a white tip to
// the trees, not the layout.
void BuildScenery(bool snow) {
  art::MeshBuilder tree;
  tree.SetColor({0.4f, 0.27f, 0.15f});
  const Color bark{0.4f, 0.27f, 0.15f};
  tree.Loft({{{0, 0, 0}, 0.28f, 0.28f, bark}, {{0, 2.2f, 0}, 0.2f, 0.2f, bark}}, 6, false, false);
  const Color leaf = snow ? Color(0.25f, 0.4f, 0.32f) : Color(0.16f, 0.38f, 0.16f);
  tree.SetColor(leaf);
  tree.Cone({0, 1.6f, 0}, {0, 4.4f, 0}, 1.6f, 7);
  tree.SetColor(art::Shade(leaf, 1.15f));
  tree.Cone({0, 3.0f, 0}, {0, 5.6f, 0}, 1.15f, 7);
  if (snow) {
    tree.SetColor({0.95f, 0.96f, 1.0f});
    tree.Cone({0, 4.7f, 0}, {0, 5.65f, 0}, 0.45f, 7);
  }
  auto treeMesh = tree.Finish("Tree", Vec3::zero, [](Vector3) { return Vector2(0, 0); }, {0, 0});
  art::MeshBuilder rock;
  rock.SetColor({0.5f, 0.5f, 0.52f});
  rock.Ellipsoid({0, 0.3f, 0}, {1.0f, 0.75f, 0.85f}, 7, 4);
  auto rockMesh = rock.Finish("Rock", Vec3::zero, [](Vector3) { return Vector2(0, 0); }, {0, 0});

  // Places one solid obstacle. The mesh is shared between copies, but each gets its own material,
  // so one object's _Transparency can change without affecting the others.
  auto place = [](const char* name, const std::shared_ptr<Mesh>& mesh, Vector3 at, float scale, float yaw, Vector3 box) {
    GameObject* g = GameObject::Create(name);
    g->SetTag("obstacle");
    g->transform()->SetPosition(at);
    g->transform()->SetLocalScale(Vec3::one * scale);
    g->transform()->SetEulerAngles({0, yaw, 0});
    g->AddComponent<MeshFilter>()->sharedMesh = mesh;
    auto* r = g->AddComponent<MeshRenderer>();
    r->sharedMaterial = std::make_shared<Material>(ShaderKind::Obstacle);
    r->sharedMaterial->SetFloat("_Transparency", 1.0f);
    auto* c = g->AddComponent<BoxCollider>();
    c->size = box;
    // The box is centred half its height up, so its bottom is at the object's origin. Size and
    // centre are in local units and grow with the scale.
    c->center = {0, box.y / 2, 0};
  };
  int placed = 0;
  // Rejected spots use up a try but not a place: the loop ends at 70 objects or after 400 tries,
  // whichever comes first, so it finishes even when many spots are refused.
  for (int i = 0; i < 400 && placed < 70; ++i) {
    float x = (art::Hash01(i, 1, 17u) * 2 - 1) * (kMapHalf - 4);
    float z = (art::Hash01(i, 2, 17u) * 2 - 1) * (kMapHalf - 4);
    // Keeps the start clear for 14 m and leaves a 3 m margin round the pond.
    if (std::sqrt(x * x + z * z) < 14 || Vec3::Distance({x, 0, z}, kPondCentre) < kPondRadius + 3) continue;
    const bool isTree = art::Hash01(i, 3, 17u) < 0.72f;
    const float s = 0.8f + 0.6f * art::Hash01(i, 4, 17u);
    // Sunk 5 cm so that the base does not show a gap on sloping ground. The second hash argument
    // differs for x, z, kind, scale and yaw, which keeps them independent of one another.
    place(isTree ? "Tree" : "Rock", isTree ? treeMesh : rockMesh, {x, GroundAt(x, z) - 0.05f, z}, s, 360 * art::Hash01(i, 5, 17u),
          isTree ? Vector3(0.7f, 5.5f, 0.7f) : Vector3(1.8f, 1.2f, 1.6f));
    ++placed;
  }

  GameObject* water = GameObject::Create("Water");
  water->transform()->SetPosition({kPondCentre.x, -0.35f, kPondCentre.z});
  water->AddComponent<MeshFilter>()->sharedMesh = Primitives::Cylinder(kPondRadius, 0.05f, 28);
  auto* wr = water->AddComponent<MeshRenderer>();
  wr->sharedMaterial = std::make_shared<Material>(ShaderKind::Transparent,
                                                  snow ? Color(0.7f, 0.82f, 0.95f, 0.85f) : Color(0.15f, 0.4f, 0.65f, 0.8f));
  wr->castShadows = false;
}

// ---------------------------------------------------------------------------------------------
// Beyond the edge

namespace {

// Rings of the skirt round the terrain: distance beyond the edge, metres, and the hills' height
// over the edge's own.
constexpr float kSkirtDistance[] = {0, 5, 14, 30, 60, 110, 190};
// Paired by index with kSkirtDistance, whose length sets the ring count, so both arrays need the
// same number of entries. The leading zeros put the first ring exactly on the terrain's edge.
constexpr float kSkirtRise[] = {0, 2.5f, 7, 13, 20, 26, 22};
constexpr int kSkirtRings = static_cast<int>(std::size(kSkirtDistance));

// The terrain's boundary, walked round once at the height field's spacing.
std::vector<Vector3> EdgePoints() {
  std::vector<Vector3> out;
  // Each side gives 64 points and leaves out its end corner, which is the first point of the next
  // side. The loop therefore has 256 points with no duplicates, and the caller closes it by
  // wrapping the index.
  const int cells = kTerrainRes - 1;
  const float step = 2 * kMapHalf / cells;
  for (int side = 0; side < 4; ++side)
    for (int i = 0; i < cells; ++i) {
      const float t = -kMapHalf + i * step;
      const Vector3 p = side == 0   ? Vector3(t, 0, -kMapHalf)
                        : side == 1 ? Vector3(kMapHalf, 0, t)
                        : side == 2 ? Vector3(-t, 0, kMapHalf)
                                    : Vector3(-kMapHalf, 0, -t);
      // The spacing matches the terrain's samples, so these points coincide with its border
      // vertices and no crack opens between the two meshes.
      out.push_back({p.x, GroundAt(p.x, p.z), p.z});
    }
  return out;
}

// Adds a triangle whose winding makes it face up, whatever order the caller gives. The three
// vertices must already be in the mesh, since the normal is computed from them.
void UpFacingTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vector3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
  if (n.y < 0) std::swap(b, c);
  m.triangles.insert(m.triangles.end(), {a, b, c});
}

}  // namespace

// Surrounds the map with scenery for the eye only: a skirt of hills in rings growing outward from
// the terrain's edge, then trees scattered over its nearer slopes. Neither gets a collider or
// casts shadows.
void BuildHorizon(bool snow) {
  const std::vector<Vector3> edge = EdgePoints();
  const int n = static_cast<int>(edge.size());
  auto ringPoint = [&](int i, int k) {
    const Vector3 e = edge[static_cast<size_t>(i % n)];
    // Rings are pushed away from the map's centre, not at right angles to each side, so the skirt
    // fans out at the corners without gaps or overlaps.
    const Vector3 out = Vec3::Normalized(Vector3(e.x, 0, e.z));
    // Varies the height along the rim and between rings. Ring 0 has a rise of 0, so the swell
    // cannot lift it off the terrain.
    const float swell = 0.55f + 0.9f * art::Fbm(i * 0.09f, k * 0.7f, 41u, 3);
    return e + out * kSkirtDistance[k] + Vector3(0, kSkirtRise[k] * swell, 0);
  };

  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Hills";
  const Color nearC = snow ? Color(0.78f, 0.82f, 0.9f) : Color(0.3f, 0.48f, 0.2f);
  const Color farC = snow ? Color(0.62f, 0.68f, 0.78f) : Color(0.16f, 0.3f, 0.15f);
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < kSkirtRings; ++k) {
      mesh->vertices.push_back(ringPoint(i, k));
      const float t = static_cast<float>(k) / (kSkirtRings - 1);
      mesh->colors.push_back(art::Shade(art::Mix(nearC, farC, t), 0.92f + 0.12f * art::Hash01(i, k, 43u)));
      mesh->uv.push_back({0, 0});
    }
  // Vertices were pushed point by point, kSkirtRings to each, so point i starts at i *
  // kSkirtRings. The modulo joins the last point back to the first and closes the ring.
  auto at = [&](int i, int k) { return static_cast<uint32_t>((i % n) * kSkirtRings + k); };
  for (int i = 0; i < n; ++i)
    for (int k = 0; k + 1 < kSkirtRings; ++k) {
      UpFacingTriangle(*mesh, at(i, k), at(i + 1, k), at(i + 1, k + 1));
      UpFacingTriangle(*mesh, at(i, k), at(i + 1, k + 1), at(i, k + 1));
    }
  // Here neighbouring quads share vertices, so the hills are shaded smoothly, unlike the terrain's
  // separate cells.
  mesh->RecalculateNormals();
  GameObject* hills = GameObject::Create("Hills");
  hills->AddComponent<MeshFilter>()->sharedMesh = mesh;
  auto* hr = hills->AddComponent<MeshRenderer>();
  hr->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit);
  hr->castShadows = false;

  // A forest on the first slopes beyond the edge, all in one mesh: out of reach, so no colliders.
  art::MeshBuilder forest;
  const Color leaf = snow ? Color(0.2f, 0.34f, 0.28f) : Color(0.13f, 0.33f, 0.15f);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < 2; ++j) {
      // Each edge point has two chances of a tree. The hash offsets below go up in twos, so the
      // trees j = 0 and j = 1 never draw the same number for different properties.
      if (art::Hash01(i, j, 47u) < 0.25f) continue;
      const float d = 1.5f + 40.0f * art::Hash01(i, j + 2, 47u);
      // Finds the pair of rings the distance falls between. For d = 20, k stops at 2, between 14
      // and 30, and f is 6 / 16 = 0.375. The k + 2 bound keeps ring k + 1 inside the arrays.
      int k = 0;
      while (k + 2 < kSkirtRings && kSkirtDistance[k + 1] < d) ++k;
      const float f = (d - kSkirtDistance[k]) / (kSkirtDistance[k + 1] - kSkirtDistance[k]);
      const float side = art::Hash01(i, j + 4, 47u);
      // Interpolates between the four surrounding skirt points, along the rim by side and outward
      // by f, so the tree's foot follows the slope.
      const Vector3 base = glm::mix(glm::mix(ringPoint(i, k), ringPoint(i + 1, k), side),
                                    glm::mix(ringPoint(i, k + 1), ringPoint(i + 1, k + 1), side), f);
      const float h = 5.0f + 4.0f * art::Hash01(i, j + 6, 47u);
      forest.SetColor(art::Shade(leaf, 0.85f + 0.3f * art::Hash01(i, j + 8, 47u)));
      // The lower cone begins half a metre below the surface, which hides its rim where the
      // hillside falls away.
      forest.Cone(base - Vector3(0, 0.5f, 0), base + Vector3(0, h * 0.7f, 0), h * 0.3f, 6);
      forest.Cone(base + Vector3(0, h * 0.35f, 0), base + Vector3(0, h, 0), h * 0.22f, 6);
      if (snow) {
        forest.SetColor({0.93f, 0.95f, 1.0f});
        // The cap ends at 1.01 of the tree's height, just past the green tip, so the tip does not
        // poke through the snow.
        forest.Cone(base + Vector3(0, h * 0.78f, 0), base + Vector3(0, h * 1.01f, 0), h * 0.1f, 6);
      }
    }
  GameObject* trees = GameObject::Create("EdgeForest");
  trees->AddComponent<MeshFilter>()->sharedMesh =
      forest.Finish("EdgeForest", Vec3::zero, [](Vector3) { return Vector2(0, 0); }, {0, 0});
  auto* tr = trees->AddComponent<MeshRenderer>();
  tr->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit);
  tr->castShadows = false;
}

// ---------------------------------------------------------------------------------------------
// Sky, light and weather

namespace {

// LookOfSky fills this by position, so the order of the fields matters. The last two default to 0,
// which means no stars or no sun size to set.
struct SkyLook {
  Color zenith, horizon, sun, ambient;
  float fogStart, fogEnd;
  float stars = 0, sunSize = 0;
};

// The one place where weather codes become colours. Codes 2 and 3 are rain, 3 the heavier; 4 and 5
// are snowfall, 5 the denser; 1 is merely grey, and any other value counts as clear.
SkyLook LookOfSky(bool night, int weather) {
  const bool heavyRain = weather == 3, rain = weather == 2 || heavyRain;
  const bool snowfall = weather == 4 || weather == 5, grey = weather >= 1 && weather <= 5;
  if (night) {
    // Moonlight: dark, blue, and a fog that swallows what is far, so what is near stays readable.
    SkyLook s{{0.02f, 0.03f, 0.09f}, {0.1f, 0.13f, 0.25f}, {0.36f, 0.42f, 0.64f}, {0.16f, 0.19f, 0.29f}, 18, 110, 0.8f};
    // Bad weather at night starts from the clear night and changes only the sky, the stars and the
    // fog's end; moonlight and ambient light stay the same. The fog ends at 110 when clear, 100
    // when grey and 80 for codes 3 and 5.
    if (grey) {
      s.zenith = {0.03f, 0.035f, 0.05f};
      s.horizon = rain ? Color(0.07f, 0.08f, 0.11f) : Color(0.11f, 0.12f, 0.16f);
      s.stars = 0;
      s.fogEnd = heavyRain || weather == 5 ? 80.0f : 100.0f;
    }
    return s;
  }
  // Tested before plain rain, because the rain flag is also true for the storm and would otherwise
  // catch it first.
  if (heavyRain)  // the storm
    return {{0.13f, 0.15f, 0.19f}, {0.3f, 0.33f, 0.38f}, {0.36f, 0.38f, 0.44f}, {0.22f, 0.24f, 0.29f}, 25, 150};
  if (rain) return {{0.36f, 0.41f, 0.48f}, {0.6f, 0.64f, 0.69f}, {0.7f, 0.72f, 0.76f}, {0.34f, 0.36f, 0.41f}, 40, 200};
  if (snowfall) {
    const bool blizzard = weather == 5;
    return {blizzard ? Color(0.5f, 0.55f, 0.62f) : Color(0.58f, 0.64f, 0.73f),
            blizzard ? Color(0.76f, 0.79f, 0.84f) : Color(0.84f, 0.87f, 0.91f),
            {0.78f, 0.8f, 0.85f},
            {0.4f, 0.42f, 0.47f},
            blizzard ? 20.0f : 45.0f,
            blizzard ? 120.0f : 200.0f};
  }
  if (grey) return {{0.48f, 0.54f, 0.62f}, {0.74f, 0.78f, 0.82f}, {0.85f, 0.84f, 0.82f}, {0.4f, 0.42f, 0.46f}, 60, 240};
  // The only look with a sun size; the stars are given as 0 just to reach that last field.
  return {{0.28f, 0.52f, 0.9f}, {0.78f, 0.87f, 0.96f}, {1.0f, 0.96f, 0.88f}, {0.42f, 0.44f, 0.5f}, 90, 280, 0, 2.5f};
}

}  // namespace

std::shared_ptr<Material> SkyMaterial(bool night, int weather) {
  const SkyLook s = LookOfSky(night, weather);
  auto m = std::make_shared<Material>(ShaderKind::Sky);
  m->name = night ? "NightSky" : "DaySky";
  m->color = s.zenith;
  m->secondaryColor = s.horizon;
  // Zero leaves the property unset, so a sky without stars or sun keeps the material's own
  // default.
  if (s.stars > 0) m->SetFloat("_Stars", s.stars);
  if (s.sunSize > 0) m->SetFloat("_SunSize", s.sunSize);
  return m;
}

Color SunColour(bool night, int weather) { return LookOfSky(night, weather).sun; }

// Accepts a null level: snow is then false and the kind keeps its default, while night and weather
// still come from the global values.
MissionLook LookOf(const LevelManager::Levels* level) {
  MissionLook look;
  look.snow = level && level->Enironment == LevelManager::Enironment::Snow;
  look.night = static_cast<int>(GlobalValues::Time) == 1;
  look.weather = static_cast<int>(GlobalValues::Weather);
  if (level) look.kind = level->LevelType;
  return look;
}

void ApplyAmbientAndFog(const MissionLook& look) {
  const SkyLook s = LookOfSky(look.night, look.weather);
  RenderSettings::Get().ambientLight = s.ambient;
  // The far hills fade into the horizon's colour, so the world has no visible end.
  RenderSettings::Get().fog = true;
  RenderSettings::Get().fogMode = FogMode::Linear;
  // This is the same horizon colour that SkyMaterial gives the sky, so both must be called with
  // the same night and weather or the hills will stand out against it.
  RenderSettings::Get().fogColor = s.horizon;
  RenderSettings::Get().fogStartDistance = s.fogStart;
  RenderSettings::Get().fogEndDistance = s.fogEnd;
}

// Creates both rain and snow whatever the weather, leaves them inactive and passes them to the
// manager. The look decides only their density, wind and tint, so it must be known before this
// call.
void BuildWeatherEffects(GameManager& gm, const MissionLook& look) {
  // Rain close round the camera, dense enough to read as rain in a still frame; a storm's falls
  // harder and slants in the wind.
  GameObject* rain = GameObject::Create("Rain");
  auto* drops = rain->AddComponent<ParticleSystem>();
  drops->kind = ParticleKind::Rain;
  drops->area = {24, 16, 24};
  drops->maxParticles = look.heavy() ? 3200 : 1800;
  drops->fallSpeed = look.heavy() ? 24.0f : 17.0f;
  drops->wind = look.heavy() ? Vector3(3.0f, 0, 1.4f) : Vector3(0.8f, 0, 0.4f);
  drops->size = look.heavy() ? 1.1f : 0.8f;
  drops->streakWidth = 0.02f;
  drops->color = look.night ? Color(0.55f, 0.6f, 0.75f, 0.55f) : Color(0.82f, 0.86f, 0.95f, 0.7f);
  rain->SetActive(false);
  GameObject* snow = GameObject::Create("Snow");
  auto* flakes = snow->AddComponent<ParticleSystem>();
  flakes->kind = ParticleKind::Snow;
  flakes->area = {30, 18, 30};
  flakes->maxParticles = look.heavy() ? 2600 : 1500;
  flakes->wind = look.heavy() ? Vector3(2.2f, 0, 0.8f) : Vector3(0.6f, 0, 0.3f);
  flakes->size = 0.1f;
  flakes->color = look.night ? Color(0.72f, 0.76f, 0.88f, 0.8f) : Color(1, 1, 1, 0.9f);
  // Round, soft-edged flakes rather than squares.
  auto dot = std::make_shared<Texture>(16, 16, Color(1, 1, 1, 0));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Distance from the texture's centre, 1 at the middle of each side. Opacity is full up to r
      // = 0.6, half at 0.8 and zero from 1 on, so the corners stay clear.
      const float r = std::hypot(x - 7.5f, y - 7.5f) / 7.5f;
      dot->SetPixel(x, y, Color(1, 1, 1, Mathf::Clamp01((1 - r) * 2.5f)));
    }
  // Stops filtering at the border from picking up texels of the opposite side.
  dot->repeat = false;
  flakes->material = std::make_shared<Material>(ShaderKind::Particle, Color::white());
  flakes->material->mainTexture = dot;
  snow->SetActive(false);
  gm.Rain = rain;
  gm.Snow = snow;
}

// ---------------------------------------------------------------------------------------------
// What the mission kind puts near the start

namespace {

// Makes a bare visual with a material of its own. It has no collider or tag; callers add those to
// the object returned.
GameObject* Prop(const char* name, const std::shared_ptr<Mesh>& mesh, Vector3 at, ShaderKind shader, Color tint = Color::white()) {
  GameObject* g = GameObject::Create(name);
  g->transform()->SetPosition(at);
  g->AddComponent<MeshFilter>()->sharedMesh = mesh;
  auto* r = g->AddComponent<MeshRenderer>();
  r->sharedMaterial = std::make_shared<Material>(shader, tint);
  r->castShadows = false;
  return g;
}

void BuildWaterhole(bool snow) {
  // A muddy (or icy) rim, the water a hand above it, and a few reeds or stones round it.
  art::MeshBuilder rim;
  rim.SetColor(snow ? Color(0.72f, 0.8f, 0.88f) : Color(0.36f, 0.28f, 0.18f));
  rim.Ellipsoid({0, -0.02f, 0}, {kWaterholeRadius + 0.7f, 0.1f, kWaterholeRadius + 0.6f}, 14, 3);
  for (int i = 0; i < 9; ++i) {
    // Nine steps of 0.7 rad make 6.3, about one full turn, so the pieces go once round the rim;
    // the hash shifts each one to break up the even spacing.
    const float a = i * 0.7f + art::Hash01(i, 1, 53u);
    const Vector3 at{std::cos(a) * (kWaterholeRadius + 0.45f), 0, std::sin(a) * (kWaterholeRadius + 0.35f)};
    if (snow) {
      rim.SetColor({0.5f, 0.53f, 0.58f});
      rim.Ellipsoid(at, Vector3(0.22f + 0.12f * art::Hash01(i, 2, 53u)), 6, 3);
    } else {
      rim.SetColor(art::Shade({0.35f, 0.52f, 0.2f}, 0.8f + 0.3f * art::Hash01(i, 3, 53u)));
      rim.Cone(at, at + Vector3(0, 0.35f + 0.25f * art::Hash01(i, 4, 53u), 0), 0.12f, 5);
    }
  }
  Prop("WaterholeRim", rim.Finish("WaterholeRim", Vec3::zero, [](Vector3) { return Vector2(0, 0); }, {0, 0}),
       kWaterhole + Vector3(0, GroundAt(kWaterhole.x, kWaterhole.z), 0), ShaderKind::Lit);
  GameObject* water = Prop("Waterhole", Primitives::Cylinder(kWaterholeRadius, 0.04f, 24),
                           kWaterhole + Vector3(0, GroundAt(kWaterhole.x, kWaterhole.z) + 0.07f, 0), ShaderKind::Transparent,
                           snow ? Color(0.3f, 0.45f, 0.6f, 0.9f) : Color(0.18f, 0.42f, 0.62f, 0.85f));
  // Only the water surface carries the tag; the rim is plain decoration, and neither has a
  // collider.
  water->SetTag("Water");
}

void BuildDen(bool snow) {
  // A mound of earth and stones with a dark way in, facing the start.
  art::MeshBuilder den;
  den.SetColor(snow ? Color(0.85f, 0.88f, 0.94f) : Color(0.42f, 0.34f, 0.24f));
  den.Ellipsoid({0, 0.2f, 0}, {2.2f, 1.5f, 2.0f}, 12, 6);
  den.SetColor({0.05f, 0.04f, 0.04f});
  // The way in is a dark shape, not a hole: it reaches x = 2.35, just beyond the mound's 2.2, and
  // so shows on the +x side.
  den.Ellipsoid({1.65f, 0.45f, 0}, {0.7f, 0.75f, 0.8f}, 10, 5);
  for (int i = 0; i < 6; ++i) {
    // Angles run from 0.6 to 5.35 rad, which leaves the widest gap round angle 0, where the
    // entrance is.
    const float a = 0.6f + i * 0.95f;
    den.SetColor(art::Shade({0.5f, 0.49f, 0.47f}, 0.8f + 0.3f * art::Hash01(i, 1, 59u)));
    den.Ellipsoid({std::cos(a) * 2.0f, 0.25f, std::sin(a) * 1.9f}, {0.55f, 0.4f, 0.5f}, 6, 3);
  }
  const Vector3 at = kDen + Vector3(0, GroundAt(kDen.x, kDen.z), 0);
  GameObject* g = Prop("Den", den.Finish("Den", Vec3::zero, [](Vector3) { return Vector2(0, 0); }, {0, 0}), at, ShaderKind::Obstacle);
  g->SetTag("obstacle");
  // Prop made this material for the den alone, so setting it through sharedMaterial affects no
  // other object.
  g->GetComponent<MeshRenderer>()->sharedMaterial->SetFloat("_Transparency", 1.0f);
  auto* c = g->AddComponent<SphereCollider>();
  // Smaller than the mound's 2.2 m half-width, so an animal can come right up over its sloping
  // foot before it is stopped.
  c->radius = 1.7f;
  c->center = {0, 0.3f, 0};

  // What the pack needs at the den: a haunch left from an old kill, lying out in the grass.
  art::MeshBuilder haunch;
  haunch.SetColor({0.62f, 0.16f, 0.14f});
  haunch.Ellipsoid({0, 0.2f, 0}, {0.22f, 0.2f, 0.34f}, 8, 4);
  haunch.SetColor({0.92f, 0.9f, 0.82f});
  haunch.Loft({{{0, 0.2f, 0.28f}, 0.05f, 0.05f, Color(0.92f, 0.9f, 0.82f)}, {{0, 0.2f, 0.62f}, 0.05f, 0.05f, Color(0.92f, 0.9f, 0.82f)}}, 5);
  haunch.Ellipsoid({0, 0.2f, 0.64f}, Vector3(0.08f), 5, 3);
  GameObject* item = Prop("CarryItem", haunch.Finish("Haunch", Vec3::zero, [](Vector3) { return Vector2(0, 0); }, {0, 0}),
                          kCarryStart + Vector3(0, GroundAt(kCarryStart.x, kCarryStart.z), 0), ShaderKind::Lit);
  auto* trigger = item->AddComponent<SphereCollider>();
  // A trigger reports contact without blocking, so the animal can walk into the haunch to reach
  // it.
  trigger->isTrigger = true;
  trigger->radius = 0.9f;
  auto* carry = item->AddComponent<CarryItem>();
  // The item needs the den's transform as its destination, which is why the den is created first.
  carry->den = g->transform();
}

}  // namespace

void BuildMissionProps(const MissionLook& look) {
  switch (look.kind) {
    case LevelManager::LevelType::DrinkWater: BuildWaterhole(look.snow); break;
    case LevelManager::LevelType::PickAndDropItem: BuildDen(look.snow); break;
    default: break;  // a meal's meat is left by the kills themselves (the meat at each carcass)
  }
}

}  // namespace bf
