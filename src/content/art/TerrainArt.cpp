/*
 * Turns a look and a seed into scene objects, drawing its variation from seeded hashes so that the
 * same inputs give the same ground again. BuildTerrain fills one height grid and makes both the
 * TerrainCollider and the drawn mesh from it. It then adds the pond and scatters the results of
 * BuildTree and BuildRock, asking that collider for the ground height, so the heights must be set
 * before anything is placed. Trees and rocks go through MakeObstacle for their tag and shared
 * material, while their colours are set on the mesh builder.
 */
#include "content/art/TerrainArt.h"

#include "content/art/Canvas.h"
#include "content/art/MeshBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"

namespace bf::art {

namespace {

auto NoUv = [](Vector3) { return Vector2(0.5f, 0.5f); };

// The static cache is weak, so it does not keep the material alive: once the last holder lets go,
// lock() fails and the next call makes a new one.
std::shared_ptr<Material> ObstacleMaterial() {
  // Shared by every tree and rock; the follow camera fades a blocking one through its own copy.
  static std::weak_ptr<Material> cache;
  if (auto m = cache.lock()) return m;
  auto m = std::make_shared<Material>(ShaderKind::Obstacle, Color::white());
  m->name = "obstacle";
  m->SetFloat("_Transparency", 1.0f);
  cache = m;
  return m;
}

// The index picks which random value of a seed is read. Builders give each feature its own index
// (10 + i, 20 + i and so on), so changing one feature leaves the others as they were.
float Rand(unsigned seed, int i) {
  return Hash01(i, 17, seed);
}

GameObject* MakeObstacle(const char* name, std::shared_ptr<Mesh> mesh, Transform* parent) {
  GameObject* g = GameObject::Create(name, parent);
  g->SetTag("obstacle");
  g->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
  g->AddComponent<MeshRenderer>()->sharedMaterial = ObstacleMaterial();
  return g;
}

}  // namespace

GameObject* BuildTree(TerrainLook look, unsigned seed, Transform* parent) {
  MeshBuilder b;
  b.SetDetail(true);
  const float h = 5.0f + 4.0f * Rand(seed, 1);
  // Snow makes a conifer whatever the random value; in the forest a value below 0.45 does.
  const bool conifer = look == TerrainLook::Snow || Rand(seed, 2) < 0.45f;
  const Color bark{0.36f, 0.25f, 0.16f, 1};
  const float trunkR = 0.22f + 0.1f * Rand(seed, 3);
  // The trunk starts 0.3 below the origin so that its foot stays buried on sloping ground.
  b.Loft({Ring{{0, -0.3f, 0}, trunkR * 1.3f, trunkR * 1.3f, bark, true},
          Ring{{0, h * 0.45f, 0}, trunkR, trunkR, bark, true},
          Ring{{0, h * 0.7f, 0}, trunkR * 0.6f, trunkR * 0.6f, bark, true}},
         6, true, true);
  if (conifer) {
    const Color needles =
        look == TerrainLook::Snow ? Color{0.16f, 0.32f, 0.24f, 1} : Color{0.13f, 0.36f, 0.18f, 1};
    const Color snowCap{0.94f, 0.96f, 1.0f, 1};
    const int tiers = 4;
    for (int i = 0; i < tiers; ++i) {
      // Tiers start at 0.2, 0.39, 0.58 and 0.77 of h and are 0.34 h tall, so they overlap: with h
      // = 7 the first spans 1.4 to 3.78 and the second starts at 2.73. The base radius shrinks
      // from 1.9 to 0.76 before the random factor.
      const float y0 = h * (0.2f + 0.19f * i), r = (1.9f - 0.38f * i) * (0.85f + 0.3f * Rand(seed, 10 + i));
      b.SetColor(Shade(needles, 0.9f + 0.2f * Rand(seed, 20 + i)));
      b.Cone({0, y0, 0}, {0, y0 + h * 0.34f, 0}, r, 7);
      if (look == TerrainLook::Snow) {
        b.SetColor(snowCap);
        // Starts halfway up the tier, where the needle cone has narrowed to r * 0.5, and ends
        // slightly above its tip (0.345 against 0.34), so the snow lies just outside the green.
        b.Cone({0, y0 + h * 0.17f, 0}, {0, y0 + h * 0.345f, 0}, r * 0.5f, 7);
      }
    }
  } else {
    const Color leaves{0.24f, 0.48f, 0.18f, 1};
    for (int i = 0; i < 4; ++i) {
      const float a = Rand(seed, 30 + i) * 6.28f, d = 0.9f * Rand(seed, 40 + i);
      b.SetColor(Shade(leaves, 0.85f + 0.3f * Rand(seed, 50 + i)));
      b.Ellipsoid({std::cos(a) * d, h * (0.72f + 0.12f * Rand(seed, 60 + i)), std::sin(a) * d},
                  Vector3(1.6f + 0.6f * Rand(seed, 70 + i)), 7, 4);
    }
  }
  GameObject* g = MakeObstacle("Tree", b.Finish("tree", Vector3(0), NoUv, Vector2(0.5f)), parent);
  auto* trunk = g->AddComponent<CapsuleCollider>();
  // Only the trunk collides, not the foliage; 1.4 is a little wider than the flared foot at 1.3.
  trunk->radius = trunkR * 1.4f;
  trunk->height = h;
  trunk->center = {0, h * 0.5f, 0};
  return g;
}

GameObject* BuildRock(TerrainLook look, unsigned seed, Transform* parent) {
  MeshBuilder b;
  b.SetDetail(true);
  const float r = 0.7f + 1.3f * Rand(seed, 1);
  const Color stone =
      look == TerrainLook::Snow ? Color{0.55f, 0.58f, 0.64f, 1} : Color{0.5f, 0.48f, 0.44f, 1};
  b.SetColor(Shade(stone, 0.85f + 0.3f * Rand(seed, 2)));
  // The centre sits lower than the half height, so the rock reaches below the origin: r = 1 spans
  // -0.4 to 1.1. The snow cap below tops out at 1.13, just clear of the stone.
  b.Ellipsoid({0, r * 0.35f, 0}, {r, r * 0.75f, r * (0.7f + 0.4f * Rand(seed, 3))}, 6, 4);
  if (look == TerrainLook::Snow) {
    b.SetColor(Color{0.95f, 0.97f, 1.0f, 1});
    b.Ellipsoid({0, r * 0.85f, 0}, {r * 0.7f, r * 0.28f, r * 0.55f}, 6, 3);
  }
  GameObject* g = MakeObstacle("Rock", b.Finish("rock", Vector3(0), NoUv, Vector2(0.5f)), parent);
  g->transform()->SetLocalRotation(Quat::Euler(0, Rand(seed, 4) * 360, 0));
  auto* c = g->AddComponent<SphereCollider>();
  c->radius = r * 0.85f;
  c->center = {0, r * 0.3f, 0};
  return g;
}

GameObject* BuildWeatherEffect(WeatherEffect kind, Transform* parent) {
  GameObject* g = GameObject::Create(kind == WeatherEffect::Rain ? "Rain" : "Snow", parent);
  auto* p = g->AddComponent<ParticleSystem>();
  p->kind = kind == WeatherEffect::Rain ? ParticleKind::Rain : ParticleKind::Snow;
  p->maxParticles = kind == WeatherEffect::Rain ? 1600 : 1200;
  p->color = kind == WeatherEffect::Rain ? Color{0.7f, 0.76f, 0.88f, 0.5f} : Color{1, 1, 1, 0.9f};
  return g;
}

BuiltTerrain BuildTerrain(TerrainLook look, const TerrainOptions& opt) {
  BuiltTerrain out;
  // A NaN, infinite or under-20 size falls back to 240. The clamp on n keeps the divisions by n -
  // 1 away from zero.
  const float size = std::isfinite(opt.size) && opt.size >= 20 ? opt.size : 240.0f;
  const int n = std::clamp(opt.resolution, 9, 513);
  const unsigned seed = opt.seed;
  out.root = GameObject::Create("Environment");
  GameObject* ground = GameObject::Create("Terrain", out.root->transform());
  // Mesh vertices run from 0 to size in local space, so this shift centres the ground on the
  // origin.
  ground->transform()->SetPosition({-size / 2, 0, -size / 2});
  out.ground = ground;

  // Heights: rolling hills, rising towards the rim so the map feels enclosed, flat in the middle
  // where the player starts, and a basin for the pond.
  const Vector2 pond{size * (0.18f + 0.1f * Hash01(1, 2, seed)), size * (-0.22f + 0.1f * Hash01(3, 4, seed))};
  // A zero radius doubles as the "no pond" mark for the height loop and the scatter.
  const float pondR = opt.pond ? size * 0.07f : 0;
  std::vector<float> h(static_cast<size_t>(n) * n);
  for (int z = 0; z < n; ++z)
    for (int x = 0; x < n; ++x) {
      const float wx = -size / 2 + size * x / (n - 1), wz = -size / 2 + size * z / (n - 1);
      float v = (Fbm(wx * 0.012f, wz * 0.012f, seed, 4) - 0.5f) * 14.0f;
      const float edge = std::max(std::abs(wx), std::abs(wz)) / (size / 2);
      // The edge value is 0 at the centre and 1 on the square border. At size 240 the rise begins
      // 90 m out, and at 105 m it adds half of the 16.
      v += Mathf::SmoothStep(0, 1, (edge - 0.75f) / 0.25f) * 16.0f;
      const float centre = std::hypot(wx, wz);
      // Damps hills near the centre; full height is back at a quarter of the size, 60 m for 240.
      v *= Mathf::SmoothStep(0.15f, 1, centre / (size * 0.25f));
      if (pondR > 0) {
        const float d = std::hypot(wx - pond.x, wz - pond.y) / pondR;
        // Done last so that the damping above cannot make the basin shallower. The floor is -2.5
        // up to d = 0.5, and the blend reaches 1 exactly at d = 1.6, so the bank meets the hills
        // without a step.
        if (d < 1.6f) v = Mathf::LerpUnclamped(-2.5f, v, Mathf::SmoothStep(0, 1, (d - 0.5f) / 1.1f));
      }
      h[static_cast<size_t>(z) * n + x] = v;
    }
  out.collider = ground->AddComponent<TerrainCollider>();
  out.collider->SetHeights(n, n, h, {size, size});

  MeshBuilder b;
  b.SetDetail(true);
  const float cell = size / (n - 1);
  auto at = [&](int x, int z) { return Vector3(x * cell, h[static_cast<size_t>(z) * n + x], z * cell); };
  for (int z = 0; z + 1 < n; ++z)
    for (int x = 0; x + 1 < n; ++x) {
      const Vector3 p00 = at(x, z), p10 = at(x + 1, z), p01 = at(x, z + 1), p11 = at(x + 1, z + 1);
      // The same diagonal split as the collider's triangles, so feet meet the drawn ground.
      const Vector3 tris[2][3] = {{p00, p01, p10}, {p10, p01, p11}};
      for (int t = 0; t < 2; ++t) {
        const Vector3 a = tris[t][0], bb = tris[t][1], c = tris[t][2];
        // Both triangles are wound so that this normal points up on level ground.
        const Vector3 nrm = glm::normalize(glm::cross(bb - a, c - a));
        const float y = (a.y + bb.y + c.y) / 3;
        // 0 is flat and 1 vertical; the forest's 0.22 is about 39 degrees, and bare earth takes
        // over fully at 0.42.
        const float slope = 1 - std::abs(nrm.y);
        // x * 2 + t gives the two triangles of a cell separate shades.
        const float jitter = 0.9f + 0.2f * Hash01(x * 2 + t, z, seed + 5);
        Color col;
        if (look == TerrainLook::Forest) {
          col = Mix(Color{0.32f, 0.52f, 0.2f, 1}, Color{0.42f, 0.58f, 0.24f, 1},
                    Fbm(a.x * 0.05f, a.z * 0.05f, seed + 1, 2));
          if (slope > 0.22f)
            col = Mix(col, Color{0.45f, 0.36f, 0.25f, 1}, Mathf::Clamp01((slope - 0.22f) * 5));
          if (y < -1.2f) col = Color{0.62f, 0.56f, 0.4f, 1};  // the pond's shore
        } else {
          col = Mix(Color{0.8f, 0.84f, 0.9f, 1}, Color{0.9f, 0.92f, 0.96f, 1},
                    Fbm(a.x * 0.05f, a.z * 0.05f, seed + 1, 2));
          if (slope > 0.25f) col = Mix(col, Color{0.5f, 0.54f, 0.6f, 1}, Mathf::Clamp01((slope - 0.25f) * 5));
          if (y < -1.2f) col = Color{0.7f, 0.78f, 0.86f, 1};
        }
        b.SetColor(Shade(col, jitter));
        b.Triangle(a, bb, c);
      }
    }
  ground->AddComponent<MeshFilter>()->sharedMesh = b.Finish("terrain", Vector3(0), NoUv, Vector2(0.5f));
  auto* gr = ground->AddComponent<MeshRenderer>();
  gr->sharedMaterial = std::make_shared<Material>(ShaderKind::Lit, Color::white());
  gr->castShadows = false;

  if (opt.pond) {
    GameObject* water = GameObject::Create("Water", out.root->transform());
    water->SetTag("Water");
    const float level = -1.3f;
    water->transform()->SetPosition({pond.x, level, pond.y});
    water->AddComponent<MeshFilter>()->sharedMesh = Primitives::Plane(
        pondR * 2.6f, 8,
        look == TerrainLook::Snow ? Color{0.75f, 0.86f, 0.95f, 1} : Color{0.25f, 0.5f, 0.7f, 1});
    auto* wr = water->AddComponent<MeshRenderer>();
    // Snow gets an opaque sheet, the forest see-through water.
    wr->sharedMaterial =
        std::make_shared<Material>(look == TerrainLook::Snow ? ShaderKind::Lit : ShaderKind::Transparent,
                                   Color{1, 1, 1, look == TerrainLook::Snow ? 1.0f : 0.75f});
    wr->castShadows = false;
    auto* zone = water->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    // Three high around the level of -1.3, the trigger reaches from -2.8 to 0.2 and so takes in
    // the basin floor at -2.5.
    zone->size = {pondR * 1.6f, 3, pondR * 1.6f};
    out.water = water;
    out.pondCentre = {pond.x, level, pond.y};
  }

  // Trees and rocks on a jittered scatter, off the clearing, the pond and the steep rim.
  auto place = [&](int count, unsigned salt, bool tree) {
    int made = 0;
    // Rejected spots use up tries, and the limit of eight per wanted object ends the loop when the
    // clearing or pond covers too much; fewer objects may then be made. Hashing i rather than made
    // gives a new spot after a rejection.
    for (int i = 0; made < count && i < count * 8; ++i) {
      const float px = (Hash01(i, 1, seed + salt) - 0.5f) * size * 0.9f;
      const float pz = (Hash01(i, 2, seed + salt) - 0.5f) * size * 0.9f;
      if (std::hypot(px, pz) < opt.clearing) continue;
      if (pondR > 0 && std::hypot(px - pond.x, pz - pond.y) < pondR * 1.5f) continue;
      const float y = out.collider->HeightAt(px, pz);
      GameObject* g =
          tree ? BuildTree(look, seed * 131u + salt + static_cast<unsigned>(i), out.root->transform())
               : BuildRock(look, seed * 131u + salt + static_cast<unsigned>(i), out.root->transform());
      // Sunk by 0.05 so that the base does not hover over uneven ground.
      g->transform()->SetPosition({px, y - 0.05f, pz});
      out.obstacles.push_back(g);
      ++made;
    }
  };
  // The separate salts keep rocks from landing on the trees' spots. Negative counts place nothing.
  place(std::max(0, opt.trees), 11u, true);
  place(std::max(0, opt.rocks), 29u, false);
  const float margin = size * 0.06f;
  // At size 240 the margin is 14.4, giving a rectangle from -105.6 with sides of 211.2.
  out.walkArea = {-size / 2 + margin, -size / 2 + margin, size - 2 * margin, size - 2 * margin};
  return out;
}

}  // namespace bf::art
