// The skin textures: each species' palette painted over the texture layout of its body plan.
#include <fmt/format.h>

#include <cmath>
#include <string>

#include "content/art/AnimalArt.h"
#include "content/art/AnimalBuild.h"
#include "content/art/Canvas.h"
#include "content/art/PictureLibrary.h"

namespace bf::art {

namespace {

// The layers go on in a fixed order: base, belly, one pattern, socks, then the fur shade last so
// that markings get the same mottling as the coat.
Color PaintSkin(const Plan& plan, const Palette& pal, const Frame& fr, float u, float v, bool leg,
                unsigned seed) {
  const float fur = 0.92f + 0.16f * Fbm(u * 40, v * 20, seed, 3);
  // World-ish coordinates (metres) so patterns keep their size on big and small animals.
  const float mz = fr.zMin + (leg ? 0.5f : u / kBodyU) * (fr.zMax - fr.zMin);
  // On a leg mz is fixed at the middle of the body, so patterns there change with height only.
  const float my = v * fr.yTop;
  const float belly = fr.bellyV;
  Color c = pal.base;
  // With the belly line at 0.40 the blend starts at v = 0.42, is half mixed at 0.38 and full at
  // 0.34.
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
      // Stripes repeat about every 0.33 m along the body (2 pi / 19) and every 0.17 m up the legs;
      // the inner sine bends those on the body.
      const float band =
          leg ? std::sin(my * 38.0f) : std::sin(mz * 19.0f + 1.6f * std::sin(my * 3.0f + mz * 1.5f));
      if (band > 0.05f) c = pal.marking;
      break;
    }
    case Pattern::TigerStripes: {
      if (!leg && v < belly - 0.02f) break;
      const float band =
          leg ? std::sin(my * 24.0f) : std::sin(mz * 17.0f + 1.4f * std::sin(my * 5.0f + mz * 2.0f));
      // The threshold wanders between 0.55 and 0.80, so a stripe swells and thins along its
      // length.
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
      // On a cell border the two nearest points are equally far, so this falls to 0 there and the
      // coat's colour stays as lines between the patches.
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
  // The skin number is left out, so skins of one species that share a pattern have their marks in
  // the same places.
  const unsigned seed = 1000u + static_cast<unsigned>(s) * 17u;
  for (int y = 0; y < kTexH; ++y)
    for (int x = 0; x < kTexW; ++x) {
      const float u = (x + 0.5f) / kTexW, v = (y + 0.5f) / kTexH;
      Color c = Color::white();
      // Each region is painted slightly past its edge, so that a sample at the border still finds
      // coat colour; the clamp keeps mz within the body.
      if (u < kBodyU + 0.01f) {
        c = PaintSkin(plan, pal, fr, std::min(u, kBodyU), v, false, seed);
      } else if (u < kLegU1 + 0.005f) {
        c = PaintSkin(plan, pal, fr, u, v, true, seed);
      }
      t.SetPixel(x, y, c);
    }
  return t.pixels();
}

}  // namespace

// Painted when first drawn or sampled (a portrait paints from it).
std::shared_ptr<Texture> SkinTexture(Species s, int skin) {
  skin = CheckedSkin(s, skin);
  const std::string name = std::string(ModelName(s)) + "-skin-" + std::to_string(skin);
  // The key holds the name and size but no palette: after a change to colours or patterns
  // kPainterVersion must go up, or pictures kept on disk are used again.
  return PaintedTexture(name, "skin", fmt::format("{} {}x{}", name, kTexW, kTexH), kTexW, kTexH,
                        [s, skin] { return PaintSkinTexture(s, skin); });
}

}  // namespace bf::art
