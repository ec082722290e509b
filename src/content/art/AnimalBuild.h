// Inside the art library: what the animal builders share. Body plans (proportions) and skin
// palettes of each species, the skin texture's layout, and the model's parts (meshes with their
// pivots, made once per species and kept in the picture library). Scene builders use AnimalArt.h.
#pragma once

#include <memory>
#include <vector>

#include "content/art/Species.h"
#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"

namespace bf::art {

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

Plan PlanFor(Species s);
// The skins of a species, skin 0 first; every species has at least one.
std::vector<Palette> PalettesFor(Species s);
// `skin` when the species has it, else 0.
int CheckedSkin(Species s, int skin);

// Texture layout: u 0..0.74 the body seen from the side (u along the animal, v up), u 0.76..0.96
// the legs and tail (v up), u 0.97.. a white patch that detail faces sample.
inline constexpr int kTexW = 256, kTexH = 128;
inline constexpr float kBodyU = 0.74f, kLegU0 = 0.76f, kLegU1 = 0.96f;
inline const Vector2 kDetailUv{0.985f, 0.5f};

struct Frame {  // the extents the side projection maps
  float zMin, zMax, yTop, bellyV;
};
Frame FrameOf(const Plan& p);

enum Part { kBody = 0, kHead, kLegFL, kLegFR, kLegBL, kLegBR, kTail, kPartCount };
inline constexpr const char* kPartNames[kPartCount] = {"Body", "Head", "Leg_FL", "Leg_FR", "Leg_BL", "Leg_BR", "Tail"};

struct Parts {
  std::shared_ptr<Mesh> mesh[kPartCount];
  Vector3 pivot[kPartCount];
};

// The species' parts, built once.
std::shared_ptr<const Parts> CachedParts(Species s);
// The mesh of one part as worn in a skin (a skin may recolour vertex-coloured details).
std::shared_ptr<Mesh> PartForSkin(Species s, int skin, int part);
// The rest-pose meshes of an animal merged into one, made afresh (for still pictures).
std::shared_ptr<Mesh> MergedAnimalMesh(Species s, int skin);

}  // namespace bf::art
