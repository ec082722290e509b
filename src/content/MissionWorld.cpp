#include "content/MissionWorld.h"

#include <cmath>
#include <vector>

#include "content/art/Canvas.h"
#include "content/art/MeshBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace bf {
namespace {

// ---------------------------------------------------------------------------------------------
// Map layout

constexpr int kTerrainRes = 65;

}  // namespace

float GroundAt(float x, float z) {
  float h = 2.2f * art::Fbm(x * 0.018f + 3.1f, z * 0.018f + 7.3f, 11u, 4) - 1.1f;
  // A flat clearing round the spawn point and a hollow for the pond.
  float centre = std::sqrt(x * x + z * z);
  h *= Mathf::Clamp01((centre - 6.0f) / 14.0f);
  float pond = Vec3::Distance({x, 0, z}, kPondCentre);
  if (pond < kPondRadius + 4) h = Mathf::Lerp(-0.8f, h, (pond - kPondRadius + 2) / 6.0f);
  return h;
}

// ---------------------------------------------------------------------------------------------
// The world

void BuildTerrain(bool snow) {
  GameObject* ground = GameObject::Create("Terrain");
  ground->transform()->SetPosition({-kMapHalf, 0, -kMapHalf});
  std::vector<float> heights;
  heights.reserve(kTerrainRes * kTerrainRes);
  const float step = 2 * kMapHalf / (kTerrainRes - 1);
  for (int z = 0; z < kTerrainRes; ++z)
    for (int x = 0; x < kTerrainRes; ++x) heights.push_back(GroundAt(-kMapHalf + x * step, -kMapHalf + z * step));
  ground->AddComponent<TerrainCollider>()->SetHeights(kTerrainRes, kTerrainRes, heights, {2 * kMapHalf, 2 * kMapHalf});

  auto mesh = std::make_shared<Mesh>();
  mesh->name = "Terrain";
  const Color grassA = snow ? Color(0.88f, 0.9f, 0.95f) : Color(0.32f, 0.52f, 0.2f);
  const Color grassB = snow ? Color(0.75f, 0.8f, 0.88f) : Color(0.5f, 0.6f, 0.25f);
  for (int z = 0; z < kTerrainRes - 1; ++z)
    for (int x = 0; x < kTerrainRes - 1; ++x) {
      Vector3 q[4];
      const int ix[4] = {x, x + 1, x + 1, x}, iz[4] = {z, z, z + 1, z + 1};
      for (int k = 0; k < 4; ++k)
        q[k] = {ix[k] * step, heights[static_cast<size_t>(iz[k] * kTerrainRes + ix[k])], iz[k] * step};
      float n = art::Fbm(x * 0.21f, z * 0.21f, 4u, 3);
      Color c = art::Mix(grassA, grassB, n);
      const uint32_t base = static_cast<uint32_t>(mesh->vertices.size());
      for (int k = 0; k < 4; ++k) {
        mesh->vertices.push_back(q[k]);
        mesh->colors.push_back(c);
        mesh->uv.push_back({0, 0});
      }
      for (uint32_t idx : {0u, 2u, 1u, 0u, 3u, 2u}) mesh->triangles.push_back(base + idx);
    }
  mesh->RecalculateNormals();
  ground->AddComponent<MeshFilter>()->sharedMesh = mesh;
  ground->AddComponent<MeshRenderer>()->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit);
}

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
    c->center = {0, box.y / 2, 0};
  };
  int placed = 0;
  for (int i = 0; i < 400 && placed < 70; ++i) {
    float x = (art::Hash01(i, 1, 17u) * 2 - 1) * (kMapHalf - 4);
    float z = (art::Hash01(i, 2, 17u) * 2 - 1) * (kMapHalf - 4);
    if (std::sqrt(x * x + z * z) < 14 || Vec3::Distance({x, 0, z}, kPondCentre) < kPondRadius + 3) continue;
    const bool isTree = art::Hash01(i, 3, 17u) < 0.72f;
    const float s = 0.8f + 0.6f * art::Hash01(i, 4, 17u);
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

std::shared_ptr<Material> SkyMaterial(bool night) {
  auto m = std::make_shared<Material>(ShaderKind::Sky);
  m->name = night ? "NightSky" : "DaySky";
  if (night) {
    m->color = {0.02f, 0.03f, 0.09f};
    m->secondaryColor = {0.1f, 0.13f, 0.25f};
    m->SetFloat("_Stars", 0.8f);
  } else {
    m->color = {0.28f, 0.52f, 0.9f};
    m->secondaryColor = {0.78f, 0.87f, 0.96f};
    m->SetFloat("_SunSize", 2.5f);
  }
  return m;
}

}  // namespace bf
