// Body plans and skin palettes of every species.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/art/AnimalArt.h"
#include "content/art/AnimalBuild.h"

namespace bf::art {

namespace {

// Holds the numbers that shape and colour each species, and the small queries built on them.
// PlanFor gives the measurements that BuildParts lofts, and FrameOf turns them into the extents
// that map points to the texture. PalettesFor lists the skins, and a skin number is simply a
// position in that list; CheckedSkin, SkinCount and SkinName all take their range from it. Plans
// and palettes are made afresh on each call, with only the skin names kept.
Color C(int r, int g, int b) {
  return Color::FromBytes(r, g, b);
}

}  // namespace

// Each case overrides only what differs from Plan's defaults, so changing a default alters every
// species that leaves the field unset. The wolf sets just two fields and is otherwise the default
// body. A species without a case gets the defaults unchanged.
Plan PlanFor(Species s) {
  Plan p;
  switch (s) {
    case Species::Wolf:
      p.bushyTail = true;
      p.earSize = 0.11f;
      break;
    case Species::WolfCub:
      p.shoulder = 0.42f, p.length = 0.55f, p.depth = 0.12f, p.width = 0.1f;
      // The head radius is 26 percent of the shoulder height, against 18 for the bear, which gives
      // the cub its big-headed look.
      p.neckLen = 0.12f, p.neckR = 0.07f, p.headR = 0.11f, p.snoutLen = 0.08f, p.snoutR = 0.045f;
      p.legR = 0.035f, p.tailLen = 0.22f, p.tailR = 0.03f, p.bushyTail = true, p.earSize = 0.09f;
      break;
    case Species::Fox:
      p.shoulder = 0.5f, p.length = 0.75f, p.depth = 0.13f, p.width = 0.1f;
      p.neckLen = 0.2f, p.neckR = 0.07f, p.headR = 0.09f, p.snoutLen = 0.17f, p.snoutR = 0.035f;
      p.legR = 0.03f, p.tailLen = 0.5f, p.tailR = 0.06f, p.tailDroop = 25, p.bushyTail = true;
      // Tall ears are drawn 1.3 times their size, so these stand 0.156 high.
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
      // This flag adds only the mane around the head; the part down the neck and chest depends on
      // the species in BuildParts.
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
      // The rump drop lowers both the back and the hind legs' tops: the torso's centre line falls
      // from 0.63 at the chest to 0.43 at the rump.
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
      // At 65 degrees this neck climbs 2.2 * 0.906, about 1.99, and so puts the head's pivot near
      // 4.31 above the ground.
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
      // A snout length of 0 makes BuildParts leave the snout out; the trunk flag below supplies
      // what hangs there and also drops the nose.
      p.neckLen = 0.3f, p.neckPitch = 10, p.neckR = 0.55f, p.headR = 0.6f, p.snoutLen = 0.0f, p.snoutR = 0.2f;
      p.legR = 0.3f, p.legTaper = 0.9f, p.tailLen = 0.9f, p.tailR = 0.05f, p.tailDroop = 80, p.tuft = true;
      p.ears = Ears::Flap, p.earSize = 0.9f, p.trunk = true, p.tusks = true, p.headPitch = 15;
      break;
    case Species::Rhino:
      p.shoulder = 1.7f, p.length = 2.4f, p.depth = 0.55f, p.width = 0.5f;
      // The negative pitch carries the head below the neck's root. FrameOf counts no height for
      // such a neck.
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
      // headWide stretches the cranium, the snout and the eye spacing sideways only. The muzzle's
      // root becomes 0.36 * 1.45 * 1.35, about 0.70 to each side.
      p.ears = Ears::Small, p.earSize = 0.07f, p.headPitch = 5, p.headWide = 1.35f;
      break;
  }
  return p;
}


// The order matters twice: it defines the skin numbers, and the first entry supplies the colours
// baked into the shared meshes. Add new skins at the end to keep both as they are.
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
      // The extra last colour of each entry is the mane's. PartForSkin replaces the first entry's
      // with that of the chosen skin.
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
  // Keeps the list from ever being empty, so entry 0, which BuildParts and CheckedSkin rely on,
  // exists for any species.
  return {{"Plain", C(128, 128, 128), C(200, 200, 200), C(60, 60, 60)}};
}

// Falls back to the first skin instead of the nearest: with the wolf's five, 4 stays 4, while 5
// and -1 both become 0.
int CheckedSkin(Species s, int skin) {
  const int n = static_cast<int>(PalettesFor(s).size());
  return skin >= 0 && skin < n ? skin : 0;
}

Frame FrameOf(const Plan& p) {
  // Adds up half the torso, the neck's forward reach, a whole head and the snout. For the giraffe
  // that is 0.8 + 0.93 + 0.32 + 0.3 = 2.35. The max keeps a neck that points backwards from
  // shortening the frame.
  const float front = p.length * 0.5f + std::max(0.0f, std::cos(p.neckPitch * Mathf::Deg2Rad)) * p.neckLen +
                      p.headR * 2 + p.snoutLen;
  const float top =
      p.shoulder + std::max(0.0f, std::sin(p.neckPitch * Mathf::Deg2Rad)) * p.neckLen + p.headR * 2;
  Frame f;
  f.zMin = -p.length * 0.5f - 0.05f;
  f.zMax = front;
  f.yTop = top;
  // The belly line as a share of the frame's height, on the same scale as the v coordinate in
  // BuildParts. The torso's underside is about two depths below the shoulder, so 1.6 lies a little
  // above it. The giraffe gets 1.992 / 4.914, about 0.41.
  f.bellyV = (p.shoulder - p.depth * 1.6f) / top;
  return f;
}

int SkinCount(Species s) {
  return static_cast<int>(PalettesFor(s).size());
}

std::string_view SkinName(Species s, int skin) {
  // The names are copied into a map that lives as long as the program, because the returned view
  // must outlast the call; a view into a palette list would dangle once that temporary was gone.
  static const std::map<std::pair<Species, int>, std::string> names = [] {
    std::map<std::pair<Species, int>, std::string> m;
    for (Species sp : kAllSpecies) {
      const auto pals = PalettesFor(sp);
      for (size_t i = 0; i < pals.size(); ++i) m[{sp, static_cast<int>(i)}] = pals[i].name;
    }
    return m;
  }();
  auto it = names.find({s, CheckedSkin(s, skin)});
  // A bad skin number has already become 0, so the empty view is left for a species that
  // kAllSpecies does not contain.
  return it == names.end() ? std::string_view() : std::string_view(it->second);
}

float ShoulderHeight(Species s) {
  return PlanFor(s).shoulder;
}

float BodyRadius(Species s) {
  const Plan p = PlanFor(s);
  // Takes the larger of a width and a length share, so long, slim animals are not given too small
  // a circle. Even for the broad elephant length decides: 0.896 against 0.84. Nose and rump still
  // reach beyond it.
  return std::max(p.width * 1.2f, p.length * 0.32f);
}

}  // namespace bf::art
