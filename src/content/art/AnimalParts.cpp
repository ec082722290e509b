// The animals' geometry: each species' parts (torso with neck, head, four legs, tail) lofted from
// its body plan, with the pivots the walk turns them about.
#include <fmt/format.h>

#include <cmath>
#include <string>

#include "content/art/AnimalArt.h"
#include "content/art/AnimalBuild.h"
#include "content/art/Canvas.h"
#include "content/art/MeshBuilder.h"
#include "content/art/PictureLibrary.h"

namespace bf::art {

namespace {

// Lofts each species from its Plan into seven meshes, stores them relative to the pivots they turn
// about, and shares them through the picture library. BuildParts models everything in one space:
// +z forwards, y 0 at the ground, the torso centred on z 0. The neck's end, found with the body,
// becomes the head's pivot, so the body comes first. PartForSkin takes meshes from CachedParts and
// recolours the lion's mane for later skins; MergedAnimalMesh joins the results into one mesh.
// Shared meshes must not be edited in place. Dir turns a pitch into a unit direction: 0 forwards,
// 90 straight up.
Vector3 Dir(float pitchDeg) {
  const float r = pitchDeg * Mathf::Deg2Rad;
  return {0, std::sin(r), std::cos(r)};
}

// Each block fills one pivot and mesh entry, except the leg block, which fills four. Colours baked
// into the vertices come from the first palette, because every skin of the species shares the
// result.
Parts BuildParts(Species s) {
  const Plan p = PlanFor(s);
  const Frame fr = FrameOf(p);
  const auto pals = PalettesFor(s);
  const Color dark = p.detailDark;
  const Color hoof{0.16f, 0.13f, 0.11f, 1};
  const Color ivory{0.93f, 0.9f, 0.8f, 1};
  const Color hornGrey{0.55f, 0.52f, 0.48f, 1};
  // Maps a model-space point onto the body's share of the texture: u runs from rump to muzzle, v
  // from the ground to the frame's top. The giraffe's frame spans z -0.85 to 2.35, so z 0 gives
  // 0.85 / 3.2, about 0.27 of kBodyU. The clamps hold points outside the frame at its edge.
  auto bodyUv = [&](Vector3 q) {
    return Vector2(Mathf::Clamp01((q.z - fr.zMin) / (fr.zMax - fr.zMin)) * kBodyU,
                   Mathf::Clamp01(q.y / fr.yTop));
  };
  Parts out;

  // One depth below the shoulder, so a ring of full depth tops out at shoulder height. For the
  // bear 1.1 - 0.36 gives 0.74 here, and its rump drop of 0.05 puts the rump at 0.69.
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
      // The two middle rings sink by this much and grow taller by the same, so the back line stays
      // put and only the underside drops, by twice the amount: 0.043 on the bear.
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
      // Perpendicular to the neck on its upper side: straight up for a level neck, tilting
      // backwards as the neck rises.
      const Vector3 up = glm::normalize(glm::cross(nd, Vec3::right));
      for (int i = 0; i < 5; ++i) {
        // Each blade covers a fifth of the neck. Its base sits 0.9 neckR from the axis, below the
        // surface, and its crest at 1.6 neckR.
        const Vector3 a = n0 + nd * (p.neckLen * i / 5.0f) + up * p.neckR * 0.9f;
        const Vector3 c2 = n0 + nd * (p.neckLen * (i + 1) / 5.0f) + up * p.neckR * 0.9f;
        b.Blade(a, c2, (a + c2) * 0.5f + up * p.neckR * 0.7f, 0.02f);
      }
      b.SetDetail(false);
      b.SetColor(Color::white());
    }
    if (s == Species::Lion) {  // the mane reaches down the neck and chest
      b.SetDetail(true);
      // Must be exactly the first palette's mane colour, as PartForSkin finds the mane vertices by
      // comparing with it.
      b.SetColor(pals[0].maneColor);
      b.Ellipsoid(n0 + nd * (p.neckLen * 0.5f), {p.neckR * 1.9f, p.neckR * 2.0f, p.neckLen * 0.8f}, 9, 6);
      b.SetDetail(false);
      b.SetColor(Color::white());
    }
    // The body keeps the model origin as its pivot, so its vertices stay in model space.
    out.pivot[kBody] = {0, 0, 0};
    out.pivot[kHead] = n1;
    out.mesh[kBody] = b.Finish("Body", out.pivot[kBody], bodyUv, kDetailUv);
  }

  // Head, built in model space around its pivot at the neck's end.
  {
    MeshBuilder b;
    // Reads what the body block stored, so this block cannot move above it.
    const Vector3 P = out.pivot[kHead];
    // The sign is flipped against the neck's: a positive headPitch points the muzzle down.
    const Vector3 hd = Dir(-p.headPitch);
    const Vector3 up = glm::normalize(glm::cross(hd, Vec3::right));
    const Vector3 x = Vec3::right;
    const float r = p.headR;
    const Vector3 cranium = P + hd * (r * 0.55f) + up * (r * 0.15f);
    b.Ellipsoid(cranium, {r * 0.9f * p.headWide, r, r * 1.1f}, 8, 6);
    const Vector3 s0 = cranium + hd * (r * 0.7f);
    const Vector3 s1 = s0 + hd * p.snoutLen;
    // With no snout length both rings would coincide; the elephant has 0 here and gets a trunk
    // instead.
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
    // Large heads take a smaller share, and the floor keeps small animals' eyes visible: the
    // gazelle's 0.09 * 0.16 = 0.0144 is raised to 0.018, while the elephant gets 0.6 * 0.08 =
    // 0.048.
    const float eyeR = std::max(0.018f, r * (s == Species::Elephant || s == Species::Hippo ? 0.08f : 0.16f));
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 eye = cranium + hd * (r * 0.55f) + up * (r * 0.35f) + x * (side * r * 0.75f * p.headWide);
      b.Gem(eye, eyeR);
    }
    b.SetDetail(false);
    b.SetColor(Color::white());

    // Ears.
    for (float side : {-1.0f, 1.0f}) {
      // Used by the upright and round ears; the Small and Flap cases work out their own roots
      // lower on the side of the head.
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
          // The corner both blades share, which spreads the ear. On the elephant it lies 0.54 +
          // 0.675 = 1.215 to the side of the head's centre.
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
      // The trunk's points are all multiples of the head radius, along the tilted head axes. With
      // the elephant's 0.6 and 15 degrees of head pitch the tip's centre ends about 0.37 above the
      // ground, so a bigger or lower head can push it into the floor.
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
      // Both horns are placed along the snout, so they need a snoutLen above 0 to stand apart: the
      // front one near the tip, the shorter one a third of the way along.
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
        // The curve goes out and down from the boss, further out, then up and back to a point. Its
        // tip is 2.25 head radii from the centre, 0.585 on the buffalo.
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
        // The stalks carry the coat's base colour in their own rings; the knob colour is set only
        // afterwards, for the ball on top.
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
        // These sizes are fixed lengths, not shares of the head radius: a change of headR moves
        // the horns' roots but leaves them 0.26 tall.
        b.Loft({Ring{g0, 0.02f, 0.02f, horn, true},
                Ring{g0 + up * 0.14f - hd * 0.06f + x * (side * 0.02f), 0.016f, 0.016f, horn, true},
                Ring{g0 + up * 0.26f - hd * 0.02f + x * (side * 0.03f), 0.004f, 0.004f, horn, true}},
               5, true, true, hd);
      }
    }
    if (p.mane) {
      b.SetColor(pals[0].maneColor);
      // Centred behind the cranium, so the mane frames the face and ends just short of the snout's
      // root.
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
    // Set in from the torso's end by the larger of the two shares, so thick legs stay under the
    // body. The bear's are 0.144 and 0.162, which puts its front legs at 0.75 - 0.162 = 0.588.
    const float fz = L / 2 - std::max(p.legR * 1.2f, p.depth * 0.45f);
    const float bz = -L / 2 + std::max(p.legR * 1.2f, p.depth * 0.45f);
    // The order is front left, front right, back left, back right. It must match the part numbers,
    // and the loop below takes indices 2 and 3 for hind legs.
    const Vector3 tops[4] = {{-legX, yc, fz}, {legX, yc, fz}, {-legX, rumpY, bz}, {legX, rumpY, bz}};
    auto legUv = [&](Vector3 q) {
      // The sine spreads u around the leg yet never leaves kLegU0 to kLegU1; v uses the same
      // height scale as the body, so the two line up.
      return Vector2(kLegU0 + (kLegU1 - kLegU0) * (0.5f + 0.5f * std::sin(q.x * 40 + q.z * 40)),
                     Mathf::Clamp01(q.y / fr.yTop));
    };
    for (int i = 0; i < 4; ++i) {
      MeshBuilder b;
      const Vector3 T = tops[i];
      const float h = T.y;
      const bool hind = i >= 2;
      // Front legs bend slightly forwards at the middle ring, hind legs more strongly backwards.
      const float knee = hind ? -p.legR * 0.8f : p.legR * 0.3f;
      const float r0 = hind ? p.legR * 1.45f : p.legR * 1.25f;
      // The top ring reaches up into the torso, which hides the joint while the leg swings. The
      // last one ends at y 0.04 for any species, since h is the top's own height, and the foot
      // block covers it.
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
      // Relies on the four leg parts having consecutive numbers.
      const int part = kLegFL + i;
      out.pivot[part] = T;
      out.mesh[part] = b.Finish(kPartNames[part], T, legUv, kDetailUv);
      // Paws take the skin's dark socks at run time through the leg texture; the block only shapes the foot.
    }
  }

  // Tail.
  {
    MeshBuilder b;
    // The rump ring's half height is also 0.55 of the depth, so the tail springs from its top
    // edge, 0.02 inside the body.
    const Vector3 B{0, rumpY + p.depth * 0.55f, -L / 2 + 0.02f};
    // A droop of 0 points straight back, 90 straight down. The fox's 25 degrees and length of 0.5
    // put the tip 0.21 below the root and 0.45 behind it.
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
      // The middle ring is pushed back by 8 percent of the length, so a thin tail hangs in an arc.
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
    // Asks only the first palette, as the mesh serves all skins; a skin cannot switch the tip on
    // or off by itself.
    if (pals[0].tailTip || s == Species::Fox) {
      b.SetColor(s == Species::Cheetah ? dark : Color{0.96f, 0.95f, 0.92f, 1});
      const float tr = p.bushyTail ? r * 1.3f : r * 1.2f;
      b.Ellipsoid(B + d * (p.tailLen * 0.92f), {tr, tr * 1.2f, tr}, 6, 4);
    }
    out.pivot[kTail] = B;
    out.mesh[kTail] = b.Finish("Tail", B, tailUv, kDetailUv);
  }
  // Runs once all blocks are done, because it dereferences every mesh entry.
  for (auto& m : out.mesh) m->name = std::string(ModelName(s)) + "-" + m->name;
  return out;
}

}  // namespace

// The key holds nothing but the model name, so that name has to differ between species.
std::shared_ptr<const Parts> CachedParts(Species s) {
  return PictureLibrary::Get().Find<const Parts>(fmt::format("parts {}", ModelName(s)),
                                                 [s] { return std::make_shared<const Parts>(BuildParts(s)); });
}

// Vertex colours for the lion's mane per skin: the meshes are shared, so a skin whose mane
// differs gets its own recoloured copies of the body and head.
std::shared_ptr<Mesh> PartForSkin(Species s, int skin, int part) {
  const std::shared_ptr<const Parts> parts = CachedParts(s);
  if (part < 0 || part >= kPartCount) return nullptr;
  // Everything except the lion's head and body in a later skin is the shared mesh itself, not a
  // copy.
  if (s != Species::Lion || skin == 0 || (part != kHead && part != kBody)) return parts->mesh[part];
  return PictureLibrary::Get().Find<Mesh>(fmt::format("part {}-skin-{} {}", ModelName(s), skin, kPartNames[part]), [&] {
    auto copy = std::make_shared<Mesh>(*parts->mesh[part]);
    // The skin is used directly as an index and must lie within the palette list; MergedAnimalMesh
    // passes it through CheckedSkin first.
    const Color from = PalettesFor(s)[0].maneColor, to = PalettesFor(s)[static_cast<size_t>(skin)].maneColor;
    // An exact match: a vertex painted in a shade or blend of the mane colour would keep its old
    // colour.
    for (Color& c : copy->colors)
      if (c == from) c = to;
    copy->MarkChanged();
    return copy;
  });
}

// Builds a new mesh on every call, in the rest pose. Part vertices are relative to their pivots,
// so each part is moved back by its pivot; without that they would all pile up at the origin.
std::shared_ptr<Mesh> MergedAnimalMesh(Species s, int skin) {
  skin = CheckedSkin(s, skin);
  auto m = std::make_shared<Mesh>();
  m->name = std::string(ModelName(s)) + "-merged";
  const std::shared_ptr<const Parts> parts = CachedParts(s);
  for (int i = 0; i < kPartCount; ++i)
    m->Append(*PartForSkin(s, skin, i), glm::translate(Matrix4x4(1.0f), parts->pivot[i]));
  return m;
}

}  // namespace bf::art
