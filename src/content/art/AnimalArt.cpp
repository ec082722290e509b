#include "content/art/AnimalArt.h"

#include <array>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "content/art/Canvas.h"
#include "content/art/MeshBuilder.h"
#include "content/art/PictureCache.h"
#include "core/AnimalBody.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bf::art {

namespace {

// ---------------------------------------------------------------------------------------------
// Body plans: proportions in metres, +z forward, y up, the origin on the ground under the torso.

enum class Ears { Pointed, Round, Flap, Small, Tall };
enum class Pattern { None, ZebraStripes, TigerStripes, Spots, HyenaSpots, Patches, SideBand, Saddle };

struct Plan {
  float shoulder = 0.8f;  // top of the back at the shoulders
  float length = 1.1f;    // torso length
  float depth = 0.2f;     // torso half-height
  float width = 0.16f;    // torso half-width
  float rumpDrop = 0.0f;  // how much lower the rump sits than the shoulders
  float neckLen = 0.3f, neckPitch = 35, neckR = 0.1f;
  float headR = 0.12f, snoutLen = 0.18f, snoutR = 0.06f, headPitch = 10, headWide = 1.0f;
  float legR = 0.05f, legTaper = 0.6f;
  float tailLen = 0.45f, tailR = 0.04f, tailDroop = 45;
  bool bushyTail = false, tuft = false;
  Ears ears = Ears::Pointed;
  float earSize = 0.1f;
  bool hooves = false, mane = false, trunk = false, tusks = false, rhinoHorns = false, buffaloHorns = false,
       ossicones = false, gazelleHorns = false, maneRidge = false;
  Color detailDark{0.08f, 0.07f, 0.07f, 1};
};

struct Palette {
  const char* name;
  Color base, belly, marking;
  Pattern pattern = Pattern::None;
  bool socks = false;    // dark lower legs
  bool tailTip = false;  // a light tail tip
  Color maneColor{0.3f, 0.18f, 0.08f, 1};
};

Plan PlanFor(Species s) {
  Plan p;
  switch (s) {
    case Species::Wolf:
      p.bushyTail = true;
      p.earSize = 0.11f;
      break;
    case Species::WolfCub:
      p.shoulder = 0.42f, p.length = 0.55f, p.depth = 0.12f, p.width = 0.1f;
      p.neckLen = 0.12f, p.neckR = 0.07f, p.headR = 0.11f, p.snoutLen = 0.08f, p.snoutR = 0.045f;
      p.legR = 0.035f, p.tailLen = 0.22f, p.tailR = 0.03f, p.bushyTail = true, p.earSize = 0.09f;
      break;
    case Species::Fox:
      p.shoulder = 0.5f, p.length = 0.75f, p.depth = 0.13f, p.width = 0.1f;
      p.neckLen = 0.2f, p.neckR = 0.07f, p.headR = 0.09f, p.snoutLen = 0.17f, p.snoutR = 0.035f;
      p.legR = 0.03f, p.tailLen = 0.5f, p.tailR = 0.06f, p.tailDroop = 25, p.bushyTail = true;
      p.earSize = 0.12f, p.ears = Ears::Tall;
      break;
    case Species::Bear:
      p.shoulder = 1.1f, p.length = 1.5f, p.depth = 0.36f, p.width = 0.32f, p.rumpDrop = 0.05f;
      p.neckLen = 0.25f, p.neckPitch = 10, p.neckR = 0.2f, p.headR = 0.2f, p.snoutLen = 0.16f,
      p.snoutR = 0.09f;
      p.legR = 0.12f, p.legTaper = 0.85f, p.tailLen = 0.1f, p.tailR = 0.06f, p.ears = Ears::Round,
      p.earSize = 0.07f;
      break;
    case Species::Lion:
      p.shoulder = 1.05f, p.length = 1.55f, p.depth = 0.25f, p.width = 0.2f;
      p.neckLen = 0.3f, p.neckPitch = 25, p.neckR = 0.15f, p.headR = 0.17f, p.snoutLen = 0.14f,
      p.snoutR = 0.09f;
      p.legR = 0.08f, p.legTaper = 0.75f, p.tailLen = 0.8f, p.tailR = 0.035f, p.tailDroop = 55, p.tuft = true;
      p.ears = Ears::Round, p.earSize = 0.06f, p.mane = true;
      break;
    case Species::Tiger:
      p.shoulder = 1.0f, p.length = 1.75f, p.depth = 0.25f, p.width = 0.21f;
      p.neckLen = 0.28f, p.neckPitch = 20, p.neckR = 0.15f, p.headR = 0.17f, p.snoutLen = 0.12f,
      p.snoutR = 0.09f;
      p.legR = 0.085f, p.legTaper = 0.75f, p.tailLen = 0.9f, p.tailR = 0.045f, p.tailDroop = 50;
      p.ears = Ears::Round, p.earSize = 0.06f, p.headWide = 1.1f;
      break;
    case Species::Cheetah:
      p.shoulder = 0.85f, p.length = 1.25f, p.depth = 0.17f, p.width = 0.13f;
      p.neckLen = 0.3f, p.neckPitch = 25, p.neckR = 0.09f, p.headR = 0.11f, p.snoutLen = 0.07f,
      p.snoutR = 0.06f;
      p.legR = 0.045f, p.legTaper = 0.7f, p.tailLen = 0.8f, p.tailR = 0.035f, p.tailDroop = 60;
      p.ears = Ears::Round, p.earSize = 0.05f;
      break;
    case Species::Hyena:
      p.shoulder = 0.85f, p.length = 1.15f, p.depth = 0.22f, p.width = 0.17f, p.rumpDrop = 0.2f;
      p.neckLen = 0.28f, p.neckPitch = 20, p.neckR = 0.14f, p.headR = 0.14f, p.snoutLen = 0.15f,
      p.snoutR = 0.07f;
      p.legR = 0.06f, p.tailLen = 0.3f, p.tailR = 0.04f, p.ears = Ears::Round, p.earSize = 0.08f,
      p.maneRidge = true;
      p.headPitch = 20;
      break;
    case Species::Gazelle:
      p.shoulder = 0.85f, p.length = 0.9f, p.depth = 0.16f, p.width = 0.12f;
      p.neckLen = 0.38f, p.neckPitch = 55, p.neckR = 0.06f, p.headR = 0.09f, p.snoutLen = 0.12f,
      p.snoutR = 0.045f;
      p.legR = 0.03f, p.legTaper = 0.6f, p.tailLen = 0.15f, p.tailR = 0.03f, p.tailDroop = 70,
      p.hooves = true;
      p.ears = Ears::Tall, p.earSize = 0.1f, p.gazelleHorns = true, p.headPitch = 25;
      break;
    case Species::Zebra:
      p.shoulder = 1.35f, p.length = 1.5f, p.depth = 0.3f, p.width = 0.22f;
      p.neckLen = 0.6f, p.neckPitch = 50, p.neckR = 0.13f, p.headR = 0.15f, p.snoutLen = 0.35f,
      p.snoutR = 0.09f;
      p.legR = 0.065f, p.legTaper = 0.6f, p.tailLen = 0.6f, p.tailR = 0.035f, p.tailDroop = 70, p.tuft = true;
      p.hooves = true, p.ears = Ears::Tall, p.earSize = 0.14f, p.maneRidge = true, p.headPitch = 50;
      break;
    case Species::Giraffe:
      p.shoulder = 2.6f, p.length = 1.6f, p.depth = 0.38f, p.width = 0.25f, p.rumpDrop = 0.45f;
      p.neckLen = 2.2f, p.neckPitch = 65, p.neckR = 0.13f, p.headR = 0.16f, p.snoutLen = 0.3f,
      p.snoutR = 0.08f;
      p.legR = 0.07f, p.legTaper = 0.6f, p.tailLen = 0.9f, p.tailR = 0.03f, p.tailDroop = 75, p.tuft = true;
      p.hooves = true, p.ears = Ears::Pointed, p.earSize = 0.12f, p.ossicones = true, p.headPitch = 30;
      break;
    case Species::Buffalo:
      p.shoulder = 1.5f, p.length = 2.0f, p.depth = 0.45f, p.width = 0.38f, p.rumpDrop = 0.12f;
      p.neckLen = 0.35f, p.neckPitch = 0, p.neckR = 0.3f, p.headR = 0.26f, p.snoutLen = 0.25f,
      p.snoutR = 0.15f;
      p.legR = 0.1f, p.legTaper = 0.6f, p.tailLen = 0.7f, p.tailR = 0.04f, p.tailDroop = 80, p.tuft = true;
      p.hooves = true, p.ears = Ears::Small, p.earSize = 0.12f, p.buffaloHorns = true, p.headPitch = 35;
      break;
    case Species::Elephant:
      p.shoulder = 3.0f, p.length = 2.8f, p.depth = 0.8f, p.width = 0.7f, p.rumpDrop = 0.15f;
      p.neckLen = 0.3f, p.neckPitch = 10, p.neckR = 0.55f, p.headR = 0.6f, p.snoutLen = 0.0f, p.snoutR = 0.2f;
      p.legR = 0.3f, p.legTaper = 0.9f, p.tailLen = 0.9f, p.tailR = 0.05f, p.tailDroop = 80, p.tuft = true;
      p.ears = Ears::Flap, p.earSize = 0.9f, p.trunk = true, p.tusks = true, p.headPitch = 15;
      break;
    case Species::Rhino:
      p.shoulder = 1.7f, p.length = 2.4f, p.depth = 0.55f, p.width = 0.5f;
      p.neckLen = 0.3f, p.neckPitch = -5, p.neckR = 0.38f, p.headR = 0.32f, p.snoutLen = 0.45f,
      p.snoutR = 0.2f;
      p.legR = 0.17f, p.legTaper = 0.85f, p.tailLen = 0.45f, p.tailR = 0.04f, p.tailDroop = 80, p.tuft = true;
      p.ears = Ears::Tall, p.earSize = 0.14f, p.rhinoHorns = true, p.headPitch = 30, p.hooves = true;
      break;
    case Species::Hippo:
      p.shoulder = 1.5f, p.length = 2.8f, p.depth = 0.55f, p.width = 0.6f;
      p.neckLen = 0.25f, p.neckPitch = 0, p.neckR = 0.5f, p.headR = 0.48f, p.snoutLen = 0.45f,
      p.snoutR = 0.36f;
      p.legR = 0.2f, p.legTaper = 0.9f, p.tailLen = 0.3f, p.tailR = 0.06f, p.tailDroop = 70;
      p.ears = Ears::Small, p.earSize = 0.07f, p.headPitch = 5, p.headWide = 1.35f;
      break;
  }
  return p;
}

Color C(int r, int g, int b) {
  return Color::FromBytes(r, g, b);
}

std::vector<Palette> PalettesFor(Species s) {
  switch (s) {
    case Species::Wolf:
    case Species::WolfCub:
      return {{"Grey", C(128, 128, 132), C(222, 218, 210), C(70, 70, 76), Pattern::Saddle, false, true},
              {"Timber", C(139, 104, 70), C(226, 208, 178), C(72, 52, 36), Pattern::Saddle, false, true},
              {"Arctic", C(236, 236, 232), C(250, 250, 248), C(200, 204, 210), Pattern::Saddle, false, false},
              {"Shadow", C(48, 48, 54), C(96, 96, 104), C(22, 22, 26), Pattern::Saddle, false, false},
              {"Ember", C(176, 82, 40), C(236, 200, 160), C(60, 30, 20), Pattern::Saddle, true, true}};
    case Species::Fox:
      return {{"Red", C(214, 102, 36), C(246, 240, 228), C(40, 28, 24), Pattern::None, true, true},
              {"Silver", C(92, 92, 100), C(210, 210, 214), C(24, 24, 28), Pattern::None, true, true},
              {"Arctic", C(240, 240, 236), C(252, 252, 250), C(190, 190, 196), Pattern::None, false, true},
              {"Cross", C(168, 92, 44), C(228, 210, 190), C(44, 30, 22), Pattern::Saddle, true, true},
              {"Desert", C(222, 186, 130), C(248, 238, 220), C(130, 96, 60), Pattern::None, true, true}};
    case Species::Bear:
      return {{"Brown", C(110, 72, 42), C(140, 98, 62), C(70, 44, 26), Pattern::None},
              {"Black", C(36, 32, 32), C(60, 54, 52), C(20, 18, 18), Pattern::None},
              {"Polar", C(238, 234, 220), C(246, 244, 236), C(210, 204, 190), Pattern::None},
              {"Grizzly", C(128, 98, 66), C(176, 146, 112), C(80, 60, 40), Pattern::Saddle},
              {"Cinnamon", C(164, 96, 50), C(196, 132, 84), C(110, 60, 30), Pattern::None}};
    case Species::Lion:
      return {{"Tawny", C(196, 152, 88), C(232, 206, 160), C(150, 110, 60), Pattern::None, false, false,
               C(110, 62, 28)},
              {"Golden", C(216, 176, 96), C(240, 222, 180), C(170, 130, 70), Pattern::None, false, false,
               C(150, 90, 36)},
              {"White", C(236, 226, 204), C(246, 240, 228), C(210, 196, 170), Pattern::None, false, false,
               C(226, 210, 180)},
              {"Dusk", C(150, 110, 70), C(200, 170, 130), C(100, 70, 40), Pattern::None, false, false,
               C(50, 30, 20)},
              {"Ash", C(150, 140, 120), C(206, 198, 180), C(100, 94, 80), Pattern::None, false, false,
               C(70, 64, 56)}};
    case Species::Tiger:
      return {{"Bengal", C(224, 120, 36), C(246, 240, 228), C(24, 20, 18), Pattern::TigerStripes},
              {"White", C(240, 238, 230), C(250, 250, 248), C(40, 40, 44), Pattern::TigerStripes},
              {"Golden", C(236, 182, 92), C(250, 236, 206), C(176, 110, 50), Pattern::TigerStripes},
              {"Siberian", C(210, 130, 60), C(244, 236, 222), C(44, 30, 24), Pattern::TigerStripes},
              {"Snow", C(220, 224, 230), C(250, 250, 252), C(90, 96, 110), Pattern::TigerStripes}};
    case Species::Buffalo:
      return {{"Cape", C(58, 46, 40), C(78, 64, 56), C(30, 24, 22)}};
    case Species::Cheetah:
      return {{"Cheetah", C(222, 178, 100), C(246, 236, 214), C(30, 24, 20), Pattern::Spots, false, true}};
    case Species::Elephant:
      return {{"Elephant", C(126, 122, 120), C(140, 136, 134), C(96, 92, 90)}};
    case Species::Gazelle:
      return {{"Gazelle", C(200, 140, 80), C(248, 244, 236), C(50, 34, 26), Pattern::SideBand}};
    case Species::Giraffe:
      return {{"Giraffe", C(238, 214, 160), C(240, 226, 196), C(150, 84, 36), Pattern::Patches}};
    case Species::Hippo:
      return {{"Hippo", C(128, 104, 118), C(206, 150, 150), C(100, 80, 92)}};
    case Species::Hyena:
      return {{"Hyena", C(170, 146, 108), C(200, 182, 150), C(70, 52, 38), Pattern::HyenaSpots, true}};
    case Species::Rhino:
      return {{"Rhino", C(140, 136, 128), C(156, 150, 142), C(110, 104, 98)}};
    case Species::Zebra:
      return {{"Zebra", C(244, 244, 240), C(244, 244, 240), C(22, 22, 24), Pattern::ZebraStripes}};
  }
  return {{"Plain", C(128, 128, 128), C(200, 200, 200), C(60, 60, 60)}};
}

int CheckedSkin(Species s, int skin) {
  const int n = static_cast<int>(PalettesFor(s).size());
  return skin >= 0 && skin < n ? skin : 0;
}

// ---------------------------------------------------------------------------------------------
// Texture layout: u 0..0.74 the body seen from the side (u along the animal, v up), u 0.76..0.96
// the legs and tail (v up), u 0.97.. a white patch that detail faces sample.

constexpr int kTexW = 256, kTexH = 128;
constexpr float kBodyU = 0.74f, kLegU0 = 0.76f, kLegU1 = 0.96f;
const Vector2 kDetailUv{0.985f, 0.5f};

struct Frame {  // the extents the side projection maps
  float zMin, zMax, yTop, bellyV;
};

Frame FrameOf(const Plan& p) {
  const float front = p.length * 0.5f + std::max(0.0f, std::cos(p.neckPitch * Mathf::Deg2Rad)) * p.neckLen +
                      p.headR * 2 + p.snoutLen;
  const float top =
      p.shoulder + std::max(0.0f, std::sin(p.neckPitch * Mathf::Deg2Rad)) * p.neckLen + p.headR * 2;
  Frame f;
  f.zMin = -p.length * 0.5f - 0.05f;
  f.zMax = front;
  f.yTop = top;
  f.bellyV = (p.shoulder - p.depth * 1.6f) / top;
  return f;
}

Color PaintSkin(const Plan& plan, const Palette& pal, const Frame& fr, float u, float v, bool leg,
                unsigned seed) {
  const float fur = 0.92f + 0.16f * Fbm(u * 40, v * 20, seed, 3);
  // World-ish coordinates (metres) so patterns keep their size on big and small animals.
  const float mz = fr.zMin + (leg ? 0.5f : u / kBodyU) * (fr.zMax - fr.zMin);
  const float my = v * fr.yTop;
  const float belly = fr.bellyV;
  Color c = pal.base;
  if (!leg && v < belly + 0.02f)
    c = Mix(pal.base, pal.belly, Mathf::InverseLerp(belly + 0.02f, belly - 0.06f, v));
  if (leg && pal.belly.r > pal.base.r + 0.15f && plan.shoulder < 1.2f)
    c = Mix(pal.base, pal.belly, 0.35f);  // lighter insides of the legs on small predators
  switch (pal.pattern) {
    case Pattern::None:
      break;
    case Pattern::Saddle:
      if (!leg && v > belly + 0.25f)
        c = Mix(c, pal.marking, Mathf::InverseLerp(belly + 0.25f, belly + 0.45f, v) * 0.55f);
      break;
    case Pattern::ZebraStripes: {
      const float band =
          leg ? std::sin(my * 38.0f) : std::sin(mz * 19.0f + 1.6f * std::sin(my * 3.0f + mz * 1.5f));
      if (band > 0.05f) c = pal.marking;
      break;
    }
    case Pattern::TigerStripes: {
      if (!leg && v < belly - 0.02f) break;
      const float band =
          leg ? std::sin(my * 24.0f) : std::sin(mz * 17.0f + 1.4f * std::sin(my * 5.0f + mz * 2.0f));
      const float w = 0.55f + 0.25f * ValueNoise(mz * 6, my * 6, seed + 3);
      if (band > w) c = pal.marking;
      break;
    }
    case Pattern::Spots: {
      const Vector2 d = Voronoi(mz * 14.0f, my * 14.0f, seed + 5);
      if (d.x < 0.24f && !(v < belly - 0.04f)) c = pal.marking;
      break;
    }
    case Pattern::HyenaSpots: {
      const Vector2 d = Voronoi(mz * 7.0f, my * 7.0f, seed + 9);
      if (d.x < 0.22f && v > belly - 0.02f) c = Mix(c, pal.marking, 0.85f);
      break;
    }
    case Pattern::Patches: {
      const Vector2 d = Voronoi(mz * 5.0f, my * 5.0f, seed + 11);
      const float edge = d.y - d.x;
      const bool lowLeg = leg && my < plan.shoulder * 0.35f;
      if (edge > 0.09f && !lowLeg)
        c = Mix(pal.marking, Shade(pal.marking, 0.8f), ValueNoise(mz * 3, my * 3, seed));
      break;
    }
    case Pattern::SideBand:
      if (!leg && std::abs(v - (belly + 0.04f)) < 0.025f) c = pal.marking;
      break;
  }
  if (leg && pal.socks && my < plan.shoulder * 0.32f) c = pal.marking;
  return Shade(c, fur);
}

std::vector<uint8_t> PaintSkinTexture(Species s, int skin) {
  const Plan plan = PlanFor(s);
  const auto pals = PalettesFor(s);
  const Palette& pal = pals[static_cast<size_t>(CheckedSkin(s, skin))];
  const Frame fr = FrameOf(plan);
  Texture t(kTexW, kTexH);
  const unsigned seed = 1000u + static_cast<unsigned>(s) * 17u;
  for (int y = 0; y < kTexH; ++y)
    for (int x = 0; x < kTexW; ++x) {
      const float u = (x + 0.5f) / kTexW, v = (y + 0.5f) / kTexH;
      Color c = Color::white();
      if (u < kBodyU + 0.01f) {
        c = PaintSkin(plan, pal, fr, std::min(u, kBodyU), v, false, seed);
      } else if (u < kLegU1 + 0.005f) {
        c = PaintSkin(plan, pal, fr, u, v, true, seed);
      }
      t.SetPixel(x, y, c);
    }
  return t.pixels();
}

// Painted when first drawn or sampled (a portrait paints from it).
std::shared_ptr<Texture> MakeSkin(Species s, int skin) {
  const std::string name = std::string(ModelName(s)) + "-skin-" + std::to_string(skin);
  return LazyPicture(name, "skin", fmt::format("{} {}x{}", name, kTexW, kTexH), kTexW, kTexH,
                     [s, skin] { return PaintSkinTexture(s, skin); });
}

// ---------------------------------------------------------------------------------------------
// Geometry.

enum Part { kBody = 0, kHead, kLegFL, kLegFR, kLegBL, kLegBR, kTail, kPartCount };
const char* const kPartNames[kPartCount] = {"Body", "Head", "Leg_FL", "Leg_FR", "Leg_BL", "Leg_BR", "Tail"};

struct Parts {
  std::shared_ptr<Mesh> mesh[kPartCount];
  Vector3 pivot[kPartCount];
};

Vector3 Dir(float pitchDeg) {
  const float r = pitchDeg * Mathf::Deg2Rad;
  return {0, std::sin(r), std::cos(r)};
}

Parts BuildParts(Species s) {
  const Plan p = PlanFor(s);
  const Frame fr = FrameOf(p);
  const auto pals = PalettesFor(s);
  const Color dark = p.detailDark;
  const Color hoof{0.16f, 0.13f, 0.11f, 1};
  const Color ivory{0.93f, 0.9f, 0.8f, 1};
  const Color hornGrey{0.55f, 0.52f, 0.48f, 1};
  auto bodyUv = [&](Vector3 q) {
    return Vector2(Mathf::Clamp01((q.z - fr.zMin) / (fr.zMax - fr.zMin)) * kBodyU,
                   Mathf::Clamp01(q.y / fr.yTop));
  };
  Parts out;

  const float L = p.length, yc = p.shoulder - p.depth;  // torso centre line at the shoulders
  const float rumpY = yc - p.rumpDrop;
  auto centreAt = [&](float t) { return Mathf::LerpUnclamped(rumpY, yc, t); };  // t 0 rump .. 1 chest

  // Torso and neck.
  {
    MeshBuilder b;
    std::vector<Ring> torso;
    const float ts[] = {0.0f, 0.1f, 0.35f, 0.6f, 0.85f, 1.0f};
    const float rs[] = {0.55f, 0.9f, 1.0f, 1.0f, 1.05f, 0.8f};
    for (int i = 0; i < 6; ++i) {
      const float t = ts[i];
      const float belly = (i == 2 || i == 3) ? p.depth * 0.06f : 0;
      torso.push_back(
          Ring{{0, centreAt(t) - belly, -L / 2 + t * L}, p.width * rs[i], p.depth * rs[i] + belly});
    }
    b.Loft(torso, 9, true, true);
    // Neck from the top front of the chest towards the head.
    const Vector3 n0{0, yc + p.depth * 0.25f, L / 2 - p.neckR * 0.6f};
    const Vector3 nd = Dir(p.neckPitch);
    const Vector3 n1 = n0 + nd * p.neckLen;
    b.Loft({Ring{n0 - nd * p.neckR, p.neckR * 1.35f, p.neckR * 1.5f},
            Ring{n0 + nd * (p.neckLen * 0.5f), p.neckR * 1.1f, p.neckR * 1.15f}, Ring{n1, p.neckR, p.neckR}},
           7, false, true);
    if (p.maneRidge) {
      b.SetDetail(true);
      b.SetColor(s == Species::Zebra ? Color{0.1f, 0.1f, 0.1f, 1} : Color{0.3f, 0.24f, 0.18f, 1});
      const Vector3 up = glm::normalize(glm::cross(nd, Vec3::right));
      for (int i = 0; i < 5; ++i) {
        const Vector3 a = n0 + nd * (p.neckLen * i / 5.0f) + up * p.neckR * 0.9f;
        const Vector3 c2 = n0 + nd * (p.neckLen * (i + 1) / 5.0f) + up * p.neckR * 0.9f;
        b.Blade(a, c2, (a + c2) * 0.5f + up * p.neckR * 0.7f, 0.02f);
      }
      b.SetDetail(false);
      b.SetColor(Color::white());
    }
    if (s == Species::Lion) {  // the mane reaches down the neck and chest
      b.SetDetail(true);
      b.SetColor(pals[0].maneColor);
      b.Ellipsoid(n0 + nd * (p.neckLen * 0.5f), {p.neckR * 1.9f, p.neckR * 2.0f, p.neckLen * 0.8f}, 9, 6);
      b.SetDetail(false);
      b.SetColor(Color::white());
    }
    out.pivot[kBody] = {0, 0, 0};
    out.pivot[kHead] = n1;
    out.mesh[kBody] = b.Finish("Body", out.pivot[kBody], bodyUv, kDetailUv);
  }

  // Head, built in model space around its pivot at the neck's end.
  {
    MeshBuilder b;
    const Vector3 P = out.pivot[kHead];
    const Vector3 hd = Dir(-p.headPitch);
    const Vector3 up = glm::normalize(glm::cross(hd, Vec3::right));
    const Vector3 x = Vec3::right;
    const float r = p.headR;
    const Vector3 cranium = P + hd * (r * 0.55f) + up * (r * 0.15f);
    b.Ellipsoid(cranium, {r * 0.9f * p.headWide, r, r * 1.1f}, 8, 6);
    const Vector3 s0 = cranium + hd * (r * 0.7f);
    const Vector3 s1 = s0 + hd * p.snoutLen;
    if (p.snoutLen > 0) {
      b.Loft({Ring{s0, p.snoutR * 1.45f * p.headWide, p.snoutR * 1.35f},
              Ring{s1, p.snoutR * p.headWide, p.snoutR * 0.9f}},
             7, false, true, x);
    }
    b.SetDetail(true);
    b.SetColor(dark);
    const Vector3 nose = p.snoutLen > 0 ? s1 + hd * (p.snoutR * 0.05f) + up * (p.snoutR * 0.3f) : s0;
    if (!p.trunk) b.Gem(nose, p.snoutR * (s == Species::Hippo ? 0.35f : 0.45f));
    if (s == Species::Hippo) {  // nostrils on top of the wide muzzle
      b.Gem(s1 + up * (p.snoutR * 0.8f) + x * (p.snoutR * 0.5f), p.snoutR * 0.18f);
      b.Gem(s1 + up * (p.snoutR * 0.8f) - x * (p.snoutR * 0.5f), p.snoutR * 0.18f);
    }
    const float eyeR = std::max(0.018f, r * (s == Species::Elephant || s == Species::Hippo ? 0.08f : 0.16f));
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 eye = cranium + hd * (r * 0.55f) + up * (r * 0.35f) + x * (side * r * 0.75f * p.headWide);
      b.Gem(eye, eyeR);
    }
    b.SetDetail(false);
    b.SetColor(Color::white());

    // Ears.
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 base = cranium + up * (r * 0.75f) - hd * (r * 0.25f) + x * (side * r * 0.5f);
      const float e = p.earSize;
      switch (p.ears) {
        case Ears::Pointed:
        case Ears::Tall: {
          const float h = p.ears == Ears::Tall ? e * 1.3f : e;
          b.Blade(base - hd * (e * 0.35f), base + hd * (e * 0.2f),
                  base + up * h + x * (side * e * 0.35f) - hd * (e * 0.2f), 0.015f);
          break;
        }
        case Ears::Round:
          b.Ellipsoid(base + up * (e * 0.5f), {e * 0.6f, e * 0.6f, e * 0.25f}, 6, 4);
          break;
        case Ears::Small: {
          const Vector3 sideBase = cranium + x * (side * r * 0.95f) + up * (r * 0.3f) - hd * (r * 0.3f);
          b.Blade(sideBase, sideBase - hd * (e * 0.5f), sideBase + x * (side * e * 1.2f) + up * (e * 0.3f),
                  0.02f);
          break;
        }
        case Ears::Flap: {
          // Held out from the head, as an elephant fans them.
          const Vector3 top = cranium + x * (side * r * 0.85f) + up * (r * 0.7f) - hd * (r * 0.1f);
          const Vector3 bottom = cranium + x * (side * r * 0.9f) - up * (r * 1.3f) - hd * (r * 0.05f);
          const Vector3 outBack =
              cranium + x * (side * (r * 0.9f + e * 0.75f)) - hd * (e * 0.55f) - up * (r * 0.3f);
          b.SetDetail(true);  // a shade darker than the head, so the fanned ear reads against it
          b.SetColor(Shade(pals[0].base, 0.8f));
          b.Blade(top, bottom, outBack, 0.05f);
          b.Blade(top, outBack, top - hd * (e * 0.8f) + x * (side * e * 0.3f) + up * (r * 0.1f), 0.05f);
          b.SetDetail(false);
          b.SetColor(Color::white());
          break;
        }
      }
    }
    if (p.trunk) {
      std::vector<Ring> rings;
      const Vector3 a0 = cranium + hd * (r * 0.8f) - up * (r * 0.2f);
      const Vector3 pts[] = {a0, a0 + hd * (r * 0.55f) - up * (r * 0.5f),
                             a0 + hd * (r * 0.75f) - up * (r * 1.4f), a0 + hd * (r * 0.8f) - up * (r * 2.3f),
                             a0 + hd * (r * 1.05f) - up * (r * 2.9f)};
      const float rr[] = {r * 0.38f, r * 0.3f, r * 0.22f, r * 0.17f, r * 0.15f};
      for (int i = 0; i < 5; ++i) rings.push_back(Ring{pts[i], rr[i], rr[i]});
      b.Loft(rings, 7, false, true, x);
    }
    b.SetDetail(true);
    if (p.tusks) {
      b.SetColor(ivory);
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 t0 = cranium + hd * (r * 0.75f) - up * (r * 0.55f) + x * (side * r * 0.35f);
        b.Loft({Ring{t0, r * 0.09f, r * 0.09f, ivory, true},
                Ring{t0 + hd * (r * 0.6f) - up * (r * 0.5f), r * 0.07f, r * 0.07f, ivory, true},
                Ring{t0 + hd * (r * 1.2f) - up * (r * 0.55f) + up * (r * 0.1f), r * 0.01f, r * 0.01f, ivory,
                     true}},
               6, true, true, x);
      }
    }
    if (p.rhinoHorns) {
      b.SetColor(hornGrey);
      const Vector3 h0 = s1 - hd * (p.snoutLen * 0.15f) + up * (p.snoutR * 0.8f);
      b.Cone(h0, h0 + up * (r * 1.3f) + hd * (r * 0.3f), p.snoutR * 0.6f, 6, x);
      const Vector3 h1 = s0 + hd * (p.snoutLen * 0.35f) + up * (p.snoutR * 1.1f);
      b.Cone(h1, h1 + up * (r * 0.55f), p.snoutR * 0.4f, 6, x);
    }
    if (p.buffaloHorns) {
      const Color horn{0.42f, 0.4f, 0.36f, 1};
      b.SetColor(horn);
      b.Ellipsoid(cranium + up * (r * 0.85f), {r * 0.95f, r * 0.25f, r * 0.45f}, 8, 4);  // the boss
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 h0 = cranium + up * (r * 0.8f) + x * (side * r * 0.5f);
        b.Loft({Ring{h0, r * 0.24f, r * 0.24f, horn, true},
                Ring{h0 + x * (side * r * 1.0f) - up * (r * 0.45f), r * 0.17f, r * 0.17f, horn, true},
                Ring{h0 + x * (side * r * 1.7f) - up * (r * 0.1f), r * 0.11f, r * 0.11f, horn, true},
                Ring{h0 + x * (side * r * 1.75f) + up * (r * 0.6f) - hd * (r * 0.2f), r * 0.01f, r * 0.01f,
                     horn, true}},
               6, true, true, hd);
      }
    }
    if (p.ossicones) {
      const Color knob{0.25f, 0.17f, 0.1f, 1};
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 o0 = cranium + up * (r * 0.85f) + x * (side * r * 0.35f) - hd * (r * 0.1f);
        b.Loft({Ring{o0, r * 0.1f, r * 0.1f, pals[0].base, false},
                Ring{o0 + up * (r * 0.7f), r * 0.09f, r * 0.09f, pals[0].base, false}},
               5, false, false, hd);
        b.SetColor(knob);
        b.Ellipsoid(o0 + up * (r * 0.75f), {r * 0.13f, r * 0.13f, r * 0.13f}, 6, 4);
      }
    }
    if (p.gazelleHorns) {
      const Color horn{0.15f, 0.12f, 0.1f, 1};
      for (float side : {-1.0f, 1.0f}) {
        const Vector3 g0 = cranium + up * (r * 0.85f) + x * (side * r * 0.3f) + hd * (r * 0.1f);
        b.Loft({Ring{g0, 0.02f, 0.02f, horn, true},
                Ring{g0 + up * 0.14f - hd * 0.06f + x * (side * 0.02f), 0.016f, 0.016f, horn, true},
                Ring{g0 + up * 0.26f - hd * 0.02f + x * (side * 0.03f), 0.004f, 0.004f, horn, true}},
               5, true, true, hd);
      }
    }
    if (p.mane) {
      b.SetColor(pals[0].maneColor);
      b.Ellipsoid(cranium - hd * (r * 0.25f), {r * 1.55f, r * 1.6f, r * 0.9f}, 10, 6);
    }
    b.SetDetail(false);
    // Skins of the lion carry the mane in vertex colour; the palette's own mane colour is painted
    // per skin by the material tint of the detail faces, so the first palette stands for all.
    out.mesh[kHead] = b.Finish("Head", P, bodyUv, kDetailUv);
  }

  // Legs, hanging from their tops.
  {
    const float legX = p.width * 0.62f;
    const float fz = L / 2 - std::max(p.legR * 1.2f, p.depth * 0.45f);
    const float bz = -L / 2 + std::max(p.legR * 1.2f, p.depth * 0.45f);
    const Vector3 tops[4] = {{-legX, yc, fz}, {legX, yc, fz}, {-legX, rumpY, bz}, {legX, rumpY, bz}};
    auto legUv = [&](Vector3 q) {
      return Vector2(kLegU0 + (kLegU1 - kLegU0) * (0.5f + 0.5f * std::sin(q.x * 40 + q.z * 40)),
                     Mathf::Clamp01(q.y / fr.yTop));
    };
    for (int i = 0; i < 4; ++i) {
      MeshBuilder b;
      const Vector3 T = tops[i];
      const float h = T.y;
      const bool hind = i >= 2;
      const float knee = hind ? -p.legR * 0.8f : p.legR * 0.3f;
      const float r0 = hind ? p.legR * 1.45f : p.legR * 1.25f;
      std::vector<Ring> rings = {
          Ring{T + Vector3(0, p.depth * 0.3f, 0), r0, r0 * 1.3f},
          Ring{T + Vector3(0, -h * 0.4f, knee), p.legR * 0.95f, p.legR},
          Ring{T + Vector3(0, -h * 0.75f, knee * 0.3f), p.legR * p.legTaper, p.legR * p.legTaper},
          Ring{T + Vector3(0, -h + 0.04f, 0), p.legR * p.legTaper * 1.1f, p.legR * p.legTaper * 1.1f}};
      b.Loft(rings, 6, false, false, Vec3::forward);
      b.SetDetail(true);
      const float fw = p.legR * p.legTaper * 1.25f;
      if (p.hooves) {
        b.SetColor(hoof);
        b.Box(Vector3(T.x, 0.025f, T.z + fw * 0.1f), Vector3(fw * 1.7f, 0.05f, fw * 1.8f));
      } else {
        b.SetDetail(false);  // paws wear the skin's leg colour
        b.SetColor(Color::white());
        b.Box(Vector3(T.x, 0.025f, T.z + fw * 0.3f), Vector3(fw * 1.6f, 0.05f, fw * 2.2f));
      }
      const int part = kLegFL + i;
      out.pivot[part] = T;
      out.mesh[part] = b.Finish(kPartNames[part], T, legUv, kDetailUv);
      // Paws take the skin's dark socks at run time through the leg texture; the block only shapes the foot.
    }
  }

  // Tail.
  {
    MeshBuilder b;
    const Vector3 B{0, rumpY + p.depth * 0.55f, -L / 2 + 0.02f};
    const Vector3 d =
        Vector3(0, -std::sin(p.tailDroop * Mathf::Deg2Rad), -std::cos(p.tailDroop * Mathf::Deg2Rad));
    auto tailUv = [&](Vector3 q) { return Vector2(kLegU0 + 0.05f, Mathf::Clamp01(q.y / fr.yTop)); };
    const float r = p.tailR;
    std::vector<Ring> rings;
    if (p.bushyTail) {
      rings = {Ring{B, r, r}, Ring{B + d * (p.tailLen * 0.35f), r * 1.9f, r * 1.9f},
               Ring{B + d * (p.tailLen * 0.8f), r * 1.5f, r * 1.5f},
               Ring{B + d * p.tailLen, r * 0.3f, r * 0.3f}};
    } else {
      rings = {Ring{B, r * 1.2f, r * 1.2f},
               Ring{B + d * (p.tailLen * 0.5f) - Vector3(0, 0, p.tailLen * 0.08f), r, r},
               Ring{B + d * p.tailLen, r * 0.6f, r * 0.6f}};
    }
    b.Loft(rings, 6, true, true, Vec3::right);
    b.SetDetail(true);
    if (p.tuft) {
      b.SetColor(s == Species::Lion ? pals[0].maneColor : dark);
      b.Ellipsoid(B + d * (p.tailLen + r * 1.5f), {r * 2.2f, r * 3.5f, r * 2.2f}, 6, 4);
    }
    if (pals[0].tailTip || s == Species::Fox) {
      b.SetColor(s == Species::Cheetah ? dark : Color{0.96f, 0.95f, 0.92f, 1});
      const float tr = p.bushyTail ? r * 1.3f : r * 1.2f;
      b.Ellipsoid(B + d * (p.tailLen * 0.92f), {tr, tr * 1.2f, tr}, 6, 4);
    }
    out.pivot[kTail] = B;
    out.mesh[kTail] = b.Finish("Tail", B, tailUv, kDetailUv);
  }
  for (auto& m : out.mesh) m->name = std::string(ModelName(s)) + "-" + m->name;
  return out;
}

std::mutex& CacheMutex() {
  static std::mutex m;
  return m;
}

const Parts& CachedParts(Species s) {
  static std::map<Species, Parts> cache;
  std::lock_guard<std::mutex> lock(CacheMutex());
  auto it = cache.find(s);
  if (it == cache.end()) it = cache.emplace(s, BuildParts(s)).first;
  return it->second;
}

// Vertex colours for the lion's mane per skin: the meshes are shared, so a skin whose mane
// differs gets its own recoloured copies of the body and head.
std::shared_ptr<Mesh> PartForSkin(Species s, int skin, int part) {
  const Parts& parts = CachedParts(s);
  if (s != Species::Lion || skin == 0 || (part != kHead && part != kBody)) return parts.mesh[part];
  static std::map<std::pair<int, int>, std::shared_ptr<Mesh>> copies;
  std::lock_guard<std::mutex> lock(CacheMutex());
  auto& slot = copies[{skin, part}];
  if (!slot) {
    slot = std::make_shared<Mesh>(*parts.mesh[part]);
    const Color from = PalettesFor(s)[0].maneColor, to = PalettesFor(s)[static_cast<size_t>(skin)].maneColor;
    for (Color& c : slot->colors)
      if (c == from) c = to;
    slot->MarkChanged();
  }
  return slot;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

int SkinCount(Species s) {
  return static_cast<int>(PalettesFor(s).size());
}

std::string_view SkinName(Species s, int skin) {
  static const std::map<std::pair<Species, int>, std::string> names = [] {
    std::map<std::pair<Species, int>, std::string> m;
    for (Species sp : kAllSpecies) {
      const auto pals = PalettesFor(sp);
      for (size_t i = 0; i < pals.size(); ++i) m[{sp, static_cast<int>(i)}] = pals[i].name;
    }
    return m;
  }();
  auto it = names.find({s, CheckedSkin(s, skin)});
  return it == names.end() ? std::string_view() : std::string_view(it->second);
}

std::shared_ptr<Texture> SkinTexture(Species s, int skin) {
  skin = CheckedSkin(s, skin);
  static std::map<std::pair<Species, int>, std::shared_ptr<Texture>> cache;
  {
    std::lock_guard<std::mutex> lock(CacheMutex());
    if (auto it = cache.find({s, skin}); it != cache.end()) return it->second;
  }
  auto t = MakeSkin(s, skin);
  std::lock_guard<std::mutex> lock(CacheMutex());
  return cache.emplace(std::make_pair(s, skin), t).first->second;
}

float ShoulderHeight(Species s) {
  return PlanFor(s).shoulder;
}

float BodyRadius(Species s) {
  const Plan p = PlanFor(s);
  return std::max(p.width * 1.2f, p.length * 0.32f);
}

namespace {

GameObject* Assemble(GameObject* root, Species s, int skin) {
  skin = CheckedSkin(s, skin);
  const Parts& parts = CachedParts(s);
  auto material = std::make_shared<Material>(ShaderKind::Lit, Color::white());
  material->name = std::string(ModelName(s)) + "-skin";
  material->mainTexture = SkinTexture(s, skin);
  auto* model = root->AddComponent<AnimalModel>();
  model->species = s;
  model->skin = skin;
  model->strideLength = std::max(0.4f, PlanFor(s).shoulder * 1.6f);
  Transform* bodyT = nullptr;
  for (int i = 0; i < kPartCount; ++i) {
    // The body carries the rest, so its bob and leaps take the head, legs and tail along.
    GameObject* g = GameObject::Create(kPartNames[i], i == kBody ? root->transform() : bodyT);
    if (i == kBody) bodyT = g->transform();
    g->transform()->SetLocalPosition(parts.pivot[i] - (i == kBody ? Vector3(0) : parts.pivot[kBody]));
    std::shared_ptr<Mesh> mesh = PartForSkin(s, skin, i);
    Ref<Transform> t(g->transform());
    if (i == kBody) {
      auto* r = g->AddComponent<SkinnedMeshRenderer>();
      r->sharedMesh = mesh;
      r->sharedMaterial = material;
      root->AddComponent<AnimalBody>()->AnimalBodyMesh = r;
      model->body = t;
    } else {
      g->AddComponent<MeshFilter>()->sharedMesh = mesh;
      g->AddComponent<MeshRenderer>()->sharedMaterial = material;
      if (i == kHead)
        model->head = t;
      else if (i == kTail)
        model->tail = t;
      else
        model->legs[i - kLegFL] = t;
    }
  }
  return root;
}

}  // namespace

GameObject* BuildAnimalModel(Species s, int skin, Transform* parent) {
  GameObject* root = GameObject::Create(std::string(ModelName(s)), parent);
  return Assemble(root, s, skin);
}

GameObject* BuildAnimalTemplate(Species s, int skin) {
  GameObject* root = GameObject::CreateTemplate(std::string(ModelName(s)));
  return Assemble(root, s, skin);
}

}  // namespace bf::art

namespace bf::art {

std::shared_ptr<Mesh> MergedAnimalMesh(Species s, int skin) {
  skin = CheckedSkin(s, skin);
  auto m = std::make_shared<Mesh>();
  m->name = std::string(ModelName(s)) + "-merged";
  const Parts& parts = CachedParts(s);
  for (int i = 0; i < kPartCount; ++i)
    m->Append(*PartForSkin(s, skin, i), glm::translate(Matrix4x4(1.0f), parts.pivot[i]));
  return m;
}

}  // namespace bf::art
