/*
 * Paints the interface's small sprites on the CPU and hands them to the art library's
 * PaintedSprite. Most drawings pass through nested helpers: Icon64 supplies a 64-unit grid,
 * Supersampled enlarges the canvas and shrinks the result, and Painted attaches the slice border
 * and the key. The key identifies the picture, so each parameter that alters the drawing has to
 * appear in it. Drawing functions may run after the call that made them, so they capture their
 * values by copy.
 */
#include "content/ui/KitArt.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/art/AnimalArt.h"
#include "content/art/Canvas.h"
#include "content/art/PictureLibrary.h"
#include "content/art/Species.h"

namespace bf::kit {

namespace {

constexpr float kPi = 3.14159265f;

// Walks the four corners, nine points each at steps of 11.25 degrees, and leaves the straight
// sides to the polygon fill. Corner 0 runs from (x1 - r, y0) to (x1, y0 + r), and each later
// corner starts 90 degrees further on. `r` should stay within half the shorter side, or the corner
// centres cross over.
std::vector<Vector2> RoundedPath(float x0, float y0, float x1, float y1, float r) {
  std::vector<Vector2> pts;
  const Vector2 centres[4] = {{x1 - r, y0 + r}, {x1 - r, y1 - r}, {x0 + r, y1 - r}, {x0 + r, y0 + r}};
  for (int corner = 0; corner < 4; ++corner)
    for (int k = 0; k <= 8; ++k) {
      const float a =
          (-90.0f + 90.0f * static_cast<float>(corner) + 90.0f * static_cast<float>(k) / 8.0f) * kPi / 180;
      pts.push_back({centres[corner].x + r * std::cos(a), centres[corner].y + r * std::sin(a)});
    }
  return pts;
}

// Drawn at 4x and shrunk, for smooth edges.
constexpr int kSuper = 4;

// The pictures never change: each is painted when first shown and kept in the art library's
// picture library (and its cache on disk) under `key`, shared by every panel made later.
// `paint` fills a canvas of `size` x `size` pixels.
template <typename Paint>
std::shared_ptr<Sprite> Painted(std::string name, std::string key, int size, float border, Paint paint) {
  return art::PaintedSprite(std::move(name), "kit", std::move(key), size, size, [size, paint] {
    art::Canvas c(size, size);
    paint(c);
    return c.ToRgba();
  }, Vector4(border, border, border, border));
}

// A `size` x `size` picture painted at 4x by `paint(canvas, S)` (S: the canvas's side) and shrunk.
template <typename Paint>
std::shared_ptr<Sprite> Supersampled(std::string name, std::string key, int size, float border, Paint paint) {
  return Painted(std::move(name), std::move(key), size, border, [size, paint](art::Canvas& out) {
    const int S = size * kSuper;
    art::Canvas c(S, S);
    paint(c, S);
    // Replaces the canvas Painted made with the shrunk one, so the side must come back to `size`:
    // 64 is drawn at 256 and returns to 64.
    out = c.Downsampled(kSuper);
  });
}

// A 64x64 icon painted at 4x by `paint(canvas, u)` (u: pixels per icon unit) and shrunk.
template <typename Paint>
std::shared_ptr<Sprite> Icon64(const char* name, Paint paint) {
  // The name doubles as the key here, so two different icons must not share one.
  return Supersampled(name, name, 64, 0, [paint](art::Canvas& c, int) { paint(c, static_cast<float>(kSuper)); });
}

}  // namespace

std::shared_ptr<Sprite> RoundedSprite(int radius, bool rim) {
  // The border of radius + 1 holds the whole curve, so slicing never stretches it. Radius 12 gives
  // a 28 pixel sprite with borders of 13, leaving 2 pixels in the middle to stretch.
  const int size = radius * 2 + 4;
  return Supersampled("rounded", fmt::format("rounded {} {}", radius, rim), size, static_cast<float>(radius + 1),
                      [radius, rim](art::Canvas& c, int S) {
    const float r = static_cast<float>(radius * kSuper), e = static_cast<float>(S);
    if (rim) {
      // White takes the Image's colour unchanged, while this grey turns into a darker shade of it.
      // One sprite can therefore serve boxes of many colours.
      c.FillPolygon(RoundedPath(0, 0, e, e, r), Color(0.55f, 0.55f, 0.55f, 1));
      const float w = 2.5f * kSuper;
      // Reducing the radius by the rim's width keeps both curves concentric and the rim even:
      // radius 12 gives 48 - 10 = 38 canvas pixels. It needs a radius above 2.5.
      c.FillPolygon(RoundedPath(w, w, e - w, e - w, r - w), Color::white());
    } else {
      c.FillPolygon(RoundedPath(0, 0, e, e, r), Color::white());
    }
  });
}

std::shared_ptr<Sprite> FrameSprite(int radius, int width) {
  const int size = radius * 2 + 4;
  return Supersampled("frame", fmt::format("frame {} {}", radius, width), size, static_cast<float>(radius + 1),
                      [radius, width](art::Canvas& c, int S) {
    const float r = static_cast<float>(radius * kSuper), e = static_cast<float>(S),
                w = static_cast<float>(width * kSuper);
    c.FillPolygon(RoundedPath(0, 0, e, e, r), Color::white());
    // Punch the middle out again.
    art::Canvas hole(S, S);
    // The floor of 1 keeps the inner radius positive when the frame is as wide as its corner
    // radius or wider.
    hole.FillPolygon(RoundedPath(w, w, e - w, e - w, std::max(1.0f, r - w)), Color::white());
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) {
        Color px = c.At(x, y);
        // Alpha falls by the hole's coverage: a fully covered pixel becomes clear, an untouched
        // one keeps its alpha, and a half-covered edge pixel keeps half.
        px.a *= 1.0f - hole.At(x, y).a;
        c.Set(x, y, px);
      }
  });
}

std::shared_ptr<Sprite> ClockIcon() {
  return Icon64("icon-time", [](art::Canvas& c, float u) {
    const Vector2 m{32 * u, 35 * u};
    c.FillPolygon({{27 * u, 3 * u}, {37 * u, 3 * u}, {37 * u, 9 * u}, {27 * u, 9 * u}},
                  Color(0.95f, 0.95f, 0.9f, 1));
    // The discs are stacked from large to small, so the order matters: radii 26, 21 and 17 leave a
    // pale ring of 5 units and a red one of 4 around the face. The last small disc hides where the
    // hands meet.
    c.FillCircle(m, 26 * u, Color(0.95f, 0.95f, 0.9f, 1));
    c.FillCircle(m, 21 * u, Color(0.85f, 0.22f, 0.16f, 1));
    c.FillCircle(m, 17 * u, Color(1, 0.98f, 0.93f, 1));
    c.Line(m, {32 * u, 21 * u}, 3.5f * u, Color(0.15f, 0.12f, 0.1f, 1));
    c.Line(m, {42 * u, 40 * u}, 3.5f * u, Color(0.15f, 0.12f, 0.1f, 1));
    c.FillCircle(m, 3 * u, Color(0.15f, 0.12f, 0.1f, 1));
  });
}

std::shared_ptr<Sprite> DropIcon() {
  return Icon64("icon-drink", [](art::Canvas& c, float u) {
    const Color blue(0.25f, 0.62f, 0.95f, 1);
    c.FillCircle({32 * u, 40 * u}, 19 * u, blue);
    // The triangle's base is 17 units to either side at y = 31, where the circle reaches about
    // 16.7, so the two shapes join almost flush.
    c.FillPolygon({{32 * u, 3 * u}, {49 * u, 31 * u}, {15 * u, 31 * u}}, blue);
    c.FillEllipse({25 * u, 40 * u}, {4 * u, 8 * u}, Color(0.85f, 0.95f, 1, 0.9f), -20);
  });
}

std::shared_ptr<Sprite> PawIcon() {
  return Icon64("icon-hunt", [](art::Canvas& c, float u) {
    const Color brown(0.93f, 0.62f, 0.16f, 1);
    // The toes mirror each other about x = 32, in position (19 and 7 units out) and in tilt.
    c.FillEllipse({32 * u, 43 * u}, {15 * u, 12 * u}, brown);
    c.FillEllipse({13 * u, 27 * u}, {6 * u, 8 * u}, brown, -20);
    c.FillEllipse({25 * u, 15 * u}, {6 * u, 8 * u}, brown, -5);
    c.FillEllipse({39 * u, 15 * u}, {6 * u, 8 * u}, brown, 5);
    c.FillEllipse({51 * u, 27 * u}, {6 * u, 8 * u}, brown, 20);
  });
}

std::shared_ptr<Sprite> PadlockSprite() {
  return Icon64("icon-locked", [](art::Canvas& c, float u) {
    const Color steel(0.86f, 0.86f, 0.82f, 1);
    c.StrokeCircle({32 * u, 24 * u}, 13 * u, 6 * u, steel);
    // Starts at y = 26, just below the ring's centre at 24, and covers its lower part so that only
    // the shackle's arch shows. The keyhole has to come after it.
    c.FillPolygon(RoundedPath(12 * u, 26 * u, 52 * u, 60 * u, 5 * u), steel);
    c.FillCircle({32 * u, 40 * u}, 4.5f * u, Color(0.2f, 0.18f, 0.16f, 1));
    c.FillPolygon({{30 * u, 41 * u}, {34 * u, 41 * u}, {35 * u, 52 * u}, {29 * u, 52 * u}},
                  Color(0.2f, 0.18f, 0.16f, 1));
  });
}

std::shared_ptr<Sprite> SpeciesBadge(int species, std::string_view name) {
  // The art library's painted portrait of the species; a name it does not know keeps a plain badge.
  if (auto s = art::OpponentSpecies(species)) return art::SpeciesIcon(*s);
  // The drawing ignores both number and name, so these badges all look alike; each pair still gets
  // a key of its own.
  return Supersampled("species-" + std::string(name), fmt::format("species {} {}", species, name), 64, 0,
                      [](art::Canvas& c, int) {
    const float u = kSuper;
    const Color tint(0.5f, 0.5f, 0.5f, 1);
    c.RadialBadge({32 * u, 32 * u}, 30 * u, art::Shade(tint, 1.25f), art::Shade(tint, 0.7f),
                  Color(1, 1, 1, 0.9f), 3 * u);
  });
}

std::shared_ptr<Sprite> CircleSprite(Color fill, Color rim) {
  // All eight channels go into the key because each one affects the picture. A colour that changes
  // every frame would therefore ask for a new picture each time.
  const std::string key = fmt::format("circle {} {} {} {} {} {} {} {}", fill.r, fill.g, fill.b, fill.a, rim.r, rim.g,
                                      rim.b, rim.a);
  return Painted("circle", key, 96, 0, [fill, rim](art::Canvas& c) {
    // Drawn directly at 96 pixels, without the enlarged canvas. Radius 46 leaves a 2 pixel margin,
    // and the fill at 41 leaves a rim 5 pixels wide.
    c.FillCircle({48, 48}, 46, rim);
    c.FillCircle({48, 48}, 41, fill);
  });
}

}  // namespace bf::kit
