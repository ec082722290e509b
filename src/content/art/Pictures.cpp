// Icons, portraits and the title logo, drawn on the CPU from the animal meshes and simple shapes,
// so that they exist before (and without) any GPU.
#include <fmt/format.h>

#include "content/art/AnimalArt.h"
#include "content/art/AnimalBuild.h"
#include "content/art/Canvas.h"
#include "content/art/PictureLibrary.h"
#include "platform/render/Mesh.h"

namespace bf::art {

namespace {

// Paints the animal seen from the front left, fitted into the box (canvas pixels).
void PaintAnimal(Canvas& c, Species s, int skin, Rect box, float yawDegrees = -50.0f) {
  auto mesh = MergedAnimalMesh(s, skin);
  auto tex = SkinTexture(s, skin);
  // The right-hand factor acts first: the animal is turned by the yaw, then tipped 12 degrees
  // about the picture's horizontal axis. Swapped, the tip would turn with the animal and lean it
  // sideways.
  const Matrix4x4 R = glm::rotate(Matrix4x4(1.0f), 12.0f * Mathf::Deg2Rad, Vector3(1, 0, 0)) *
                      glm::rotate(Matrix4x4(1.0f), yawDegrees * Mathf::Deg2Rad, Vector3(0, 1, 0));
  // The bounds are taken after rotation, since the animal's width and height in the picture depend
  // on the angle. The inverted start values let the first vertex set both corners.
  Vector3 lo(1e9f), hi(-1e9f);
  for (const Vector3& v : mesh->vertices) {
    const Vector3 q = Vector3(R * Vector4(v, 1));
    lo = glm::min(lo, q);
    hi = glm::max(hi, q);
  }
  const Vector3 mid = (lo + hi) * 0.5f;
  // The smaller ratio wins, so the animal fits both ways without distortion. In a 184 x 174 box,
  // an animal 2 wide and 1 high gets min(92, 174) = 92 pixels per unit and fills the width only.
  // The 1e-3 floor prevents a division by zero for a mesh with no extent.
  const float scale =
      std::min(box.width / std::max(hi.x - lo.x, 1e-3f), box.height / std::max(hi.y - lo.y, 1e-3f));
  // Read from right to left: move the middle to the origin, scale with y flipped because canvas
  // rows grow downwards, then move to the box's centre. `mid` was measured after rotation, so this
  // matrix expects points already turned by R.
  const Matrix4x4 toPixel =
      glm::translate(Matrix4x4(1.0f), Vector3(box.x + box.width / 2, box.y + box.height / 2, 0)) *
      glm::scale(Matrix4x4(1.0f), Vector3(scale, -scale, scale)) * glm::translate(Matrix4x4(1.0f), -mid);
  c.ClearDepth();
  c.PaintMesh(*mesh, toPixel, tex.get(), Vector3(-0.4f, 0.75f, 0.55f), R);
}

// A picture painted at `size` x `size` and shrunk by `factor`, painted when first shown.
template <typename Paint>
std::shared_ptr<Sprite> Lazy(const std::string& name, std::string_view painter, std::string parameters, int size,
                             int factor, Paint paint) {
  // `size` should be a multiple of `factor`, because the division drops any remainder; 256 and 2
  // give a 128 pixel sprite. Both numbers join the parameters text, as in "icon-wolf 256/2", so
  // changing either one describes a different picture. The painter is captured by value because it
  // can run after this call has returned.
  const int n = size / factor;
  return PaintedSprite(name, painter, fmt::format("{} {}/{}", parameters, size, factor), n, n, [size, factor, paint] {
    Canvas c(size, size);
    paint(c);
    return c.Downsampled(factor).ToRgba();
  });
}

}  // namespace

std::shared_ptr<Sprite> SpeciesIcon(Species s) {
  const std::string name = "icon-" + std::string(ModelName(s));
  return Lazy(name, "species-icon", name, 256, 2, [s](Canvas& c) {
    const int n = c.width();
    c.RadialBadge({n / 2.0f, n / 2.0f}, n * 0.48f, Color{0.98f, 0.93f, 0.78f, 1},
                  Color{0.78f, 0.66f, 0.45f, 1}, Color{0.35f, 0.24f, 0.12f, 1}, n * 0.04f);
    PaintAnimal(c, s, 0, Rect{n * 0.14f, n * 0.16f, n * 0.72f, n * 0.68f});
  });
}

std::shared_ptr<Sprite> SkinPortrait(Species s, int skin) {
  // The fallback comes before the name is built, so an invalid number shares skin 0's picture and
  // name. The resulting form, such as "wolf-skin-2", is the one ResolveSprite takes apart.
  if (skin < 0 || skin >= SkinCount(s)) skin = 0;
  const std::string name = std::string(ModelName(s)) + "-skin-" + std::to_string(skin);
  return Lazy(name, "skin-portrait", name, 256, 2, [s, skin](Canvas& c) {
    const int n = c.width();
    c.RadialBadge({n / 2.0f, n / 2.0f}, 0, Color{0.55f, 0.72f, 0.85f, 1}, Color{0.86f, 0.9f, 0.8f, 1},
                  Color::clear(), 0);
    // Painted before the animal so that the feet cover it. When height limits the fit, the feet
    // reach 0.12 + 0.76 = 0.88 of the side, just below the shadow's centre at 0.86.
    c.FillEllipse({n * 0.5f, n * 0.86f}, {n * 0.42f, n * 0.07f}, Color{0, 0, 0, 0.18f});  // ground shadow
    PaintAnimal(c, s, skin, Rect{n * 0.06f, n * 0.12f, n * 0.88f, n * 0.76f});
  });
}

std::shared_ptr<Sprite> AttackIcon(std::string_view attackName) {
  // Spelling is normalised first, so "Claw Swipe" and "claw_swipe" both become "claw-swipe" and
  // share one picture. The cast to unsigned char is required: std::tolower is undefined for
  // negative char values other than EOF.
  std::string key(attackName);
  for (char& ch : key) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (char& ch : key)
    if (ch == ' ' || ch == '_') ch = '-';
  return Lazy("attack-" + key, "attack-icon", key, 256, 2, [key](Canvas& c) {
    const int n = c.width();
    const float m = n / 2.0f;
    c.RadialBadge({m, m}, n * 0.47f, Color{0.95f, 0.45f, 0.2f, 1}, Color{0.55f, 0.1f, 0.08f, 1},
                  Color{0.2f, 0.05f, 0.03f, 1}, n * 0.04f);
    const Color ink{1, 0.96f, 0.88f, 1};
    if (key == "bite") {
      for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i) {
          // Five teeth of 0.112 each span 0.22 to 0.78 of the side. The upper tips end at 0.48 and
          // the lower at 0.52, leaving a gap of about 10 pixels on the 256 canvas.
          const float x0 = n * (0.22f + 0.112f * i), x1 = x0 + n * 0.112f;
          const float base = row == 0 ? n * 0.3f : n * 0.7f, tip = row == 0 ? n * 0.48f : n * 0.52f;
          c.FillPolygon({{x0, base}, {x1, base}, {(x0 + x1) / 2, tip}}, ink);
        }
    } else if (key == "claw-swipe" || key == "claw") {
      for (int i = 0; i < 3; ++i) {
        const float o = (i - 1) * n * 0.14f;
        c.Line({m - n * 0.22f + o, m + n * 0.25f}, {m + n * 0.12f + o, m - n * 0.28f}, n * 0.055f, ink);
      }
    } else if (key == "pounce") {
      for (int i = 0; i < 12; ++i) {
        // Twelve short lines trace an arc from 189 down to 27 degrees, 13.5 degrees each. The sine
        // is subtracted so that the arc rises on a canvas whose y grows downwards, and the
        // triangle below forms the arrowhead at its right end.
        const float a0 = Mathf::PI * (1.05f - i / 12.0f * 0.9f),
                    a1 = Mathf::PI * (1.05f - (i + 1) / 12.0f * 0.9f);
        c.Line({m + std::cos(a0) * n * 0.3f, m + n * 0.15f - std::sin(a0) * n * 0.3f},
               {m + std::cos(a1) * n * 0.3f, m + n * 0.15f - std::sin(a1) * n * 0.3f}, n * 0.06f, ink);
      }
      c.FillPolygon(
          {{m + n * 0.33f, m + n * 0.28f}, {m + n * 0.18f, m + n * 0.1f}, {m + n * 0.38f, m + n * 0.05f}},
          ink);
    } else if (key == "howl") {
      c.FillCircle({m - n * 0.08f, m - n * 0.05f}, n * 0.18f, ink);
      // This disc covers most of the pale one and leaves a crescent at the lower left. Its colour
      // is about midway between the badge's inner and outer colours, so it must follow them if
      // they change.
      c.FillCircle({m - n * 0.0f, m - n * 0.1f}, n * 0.16f, Color{0.75f, 0.28f, 0.14f, 1});
      for (int i = 1; i <= 3; ++i)
        c.StrokeCircle({m + n * 0.05f, m + n * 0.12f}, n * (0.08f + 0.07f * i), n * 0.025f,
                       Color{1, 1, 1, 0.5f});
    } else if (key == "lunge") {
      c.Line({m - n * 0.28f, m}, {m + n * 0.15f, m}, n * 0.09f, ink);
      c.FillPolygon({{m + n * 0.32f, m}, {m + n * 0.1f, m - n * 0.18f}, {m + n * 0.1f, m + n * 0.18f}}, ink);
    } else {  // frenzy and any other: a burst
      std::vector<Vector2> star;
      // Corners lie 22.5 degrees apart and alternate between radius 0.34 and 0.16 of the side,
      // which gives a star with eight points.
      for (int i = 0; i < 16; ++i) {
        const float a = i * Mathf::PI / 8, r = (i % 2 ? 0.16f : 0.34f) * n;
        star.push_back({m + std::cos(a) * r, m + std::sin(a) * r});
      }
      c.FillPolygon(star, ink);
    }
  });
}

std::shared_ptr<Sprite> TitleLogo() {
  // Being compile-time constants, these can be read inside the lambda without being captured.
  constexpr int w = 1024, h = 320;
  auto paint = [] {
    Canvas c(w, h);
    const char* title = "BRAKENFELL";
    const float size = 150;
    const float tw = Canvas::MeasureText(title, size);
    const float x = (w - tw) / 2, base = h * 0.62f;
    // A soft shadow under the letters, then the title raised over its dark extrusion.
    c.FillEllipse({w / 2.0f, h * 0.86f}, {tw * 0.5f, h * 0.05f}, Color{0, 0, 0, 0.25f});
    // The copies run from the farthest, 6 right and 8 down, to the nearest, so they merge into one
    // solid side. The gold face must come after them or it would be buried.
    for (int d = 10; d >= 1; --d)
      c.Text(title, x + d * 0.6f, base + d * 0.8f, size, Color{0.12f, 0.07f, 0.04f, 1});
    c.Text(title, x, base, size, Color{0.98f, 0.78f, 0.3f, 1});
    // This half-transparent lighter copy sits 4 pixels higher, leaving plain gold along the lower
    // edges of the letters.
    c.Text(title, x, base - 4, size, Color{1.0f, 0.9f, 0.55f, 0.5f});
    const float sub = 38;
    const char* tagline = "WILD HUNT";
    c.Text(tagline, (w - Canvas::MeasureText(tagline, sub)) / 2, h * 0.85f, sub,
           Color{0.95f, 0.95f, 0.9f, 1});
    // Paw prints either side of the tag line.
    for (float sx : {w * 0.3f, w * 0.7f}) {
      c.FillEllipse({sx, h * 0.8f}, {16, 13}, Color{0.95f, 0.95f, 0.9f, 1});
      // Toe centres fall at -20, -10, 0 and 10 pixels from `sx`, with the middle two raised by 5
      // more.
      for (int t = -1; t <= 2; ++t)
        c.FillCircle({sx - 15 + t * 10.0f + 5, h * 0.8f - 20 - (t == 0 || t == 1 ? 5 : 0)}, 6,
                     Color{0.95f, 0.95f, 0.9f, 1});
    }
    return c.ToRgba();
  };
  // The title's letters come from the installed font: it is part of what the picture is made from.
  return PaintedSprite("logo", "title-logo", Canvas::FontAvailable() ? "font" : "no font", w, h, paint);
}

// Accepts only "<model>-skin-<number>" and returns null for anything else. "wolf-cub-skin-2"
// splits at index 8 into "wolf-cub" and "2", the 6 below being the length of "-skin-".
std::shared_ptr<Texture> ResolveTexture(std::string_view name) {
  const size_t at = name.find("-skin-");
  if (at == std::string_view::npos) return nullptr;
  auto s = SpeciesFromModelName(name.substr(0, at));
  const std::string_view number = name.substr(at + 6);
  // Allowing one to three digits and nothing else means std::stoi can neither throw nor overflow.
  // It also rules out a minus sign, so only the upper bound needs testing afterwards.
  if (!s || number.empty() || number.size() > 3 ||
      number.find_first_not_of("0123456789") != std::string_view::npos)
    return nullptr;
  const int k = std::stoi(std::string(number));
  if (k >= SkinCount(*s)) return nullptr;
  return SkinTexture(*s, k);
}

// Fixed names and prefixes are tried before the skin form, and a prefix that matches settles the
// result. A bare "attack-" gives null instead of the burst that AttackIcon draws for unknown
// names.
std::shared_ptr<Sprite> ResolveSprite(std::string_view name) {
  if (name == "logo") return TitleLogo();
  if (name.starts_with("attack-")) return name.size() > 7 ? AttackIcon(name.substr(7)) : nullptr;
  if (name.starts_with("icon-")) {
    auto s = SpeciesFromModelName(name.substr(5));
    return s ? SpeciesIcon(*s) : nullptr;
  }
  const size_t at = name.find("-skin-");
  // ResolveTexture serves as the validity check: a non-null result proves that the species is
  // known and the number is in range, so both are used below without further tests.
  if (at != std::string_view::npos && ResolveTexture(name)) {
    auto s = SpeciesFromModelName(name.substr(0, at));
    return SkinPortrait(*s, std::stoi(std::string(name.substr(at + 6))));
  }
  return nullptr;
}

}  // namespace bf::art
