/*
 * Rasterises procedural pictures on the CPU into one array of floating-point colours with straight
 * (not premultiplied) alpha. Most shapes are expressed as an inside test that Coverage samples,
 * passing the covered share to Blend; text passes its glyph coverage to Blend as well, whereas
 * PaintMesh overwrites pixels after a depth test. The noise functions depend on nothing but their
 * arguments, so a picture comes out the same on each run. Rows stay top-first until ToRgba flips
 * them for the texture.
 */
#include "content/art/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace bf::art {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The stb info keeps a pointer into `data`, so the bytes must live as long as it does. Moving a
// Font keeps the vector's buffer; copying one would leave the new info pointing at the old bytes.
struct Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  bool ok = false;
};

// Loads the font on first use and keeps it for the rest of the run. A failed load is kept too, so
// text stays off until the program restarts.
const Font& TheFont() {
  static const Font font = [] {
    Font f;
    std::ifstream in(kFontPath, std::ios::binary);
    if (!in) return f;
    f.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The emptiness test has to come first, since the offset lookup already reads the data.
    f.ok = !f.data.empty() &&
           stbtt_InitFont(&f.info, f.data.data(), stbtt_GetFontOffsetForIndex(f.data.data(), 0));
    return f;
  }();
  return font;
}

// Eases 0..1 with zero slope at both ends, so neighbouring noise cells join without a visible
// crease; 0.25 becomes 0.156.
float Smooth01(float t) {
  return t * t * (3 - 2 * t);
}

// Works in unsigned arithmetic, where negative coordinates and overflow wrap in a defined way. The
// shifts fold high bits into the low ones, which are the ones Hash01 uses.
uint32_t HashU(int x, int y, unsigned seed) {
  uint32_t h =
      static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

}  // namespace

// Takes 24 bits because a float holds integers of that size exactly; both 0 and 1 can occur.
float Hash01(int x, int y, unsigned seed) {
  return static_cast<float>(HashU(x, y, seed) & 0xffffff) / 16777215.0f;
}

// Blends the hashed values of the four surrounding grid corners. The cell comes from floor, as a
// plain cast would round negatives towards zero: x = -0.3 lies in cell -1 at fraction 0.7.
float ValueNoise(float x, float y, unsigned seed, int period) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = Smooth01(x - x0), fy = Smooth01(y - y0);
  auto h = [&](int ix, int iy) {
    if (period > 0) {
      // The second modulo handles negatives: with period 4, corner -1 becomes 3 and corner 4
      // becomes 0, so opposite edges share values and the pattern tiles.
      ix = ((ix % period) + period) % period;
      iy = ((iy % period) + period) % period;
    }
    return Hash01(ix, iy, seed);
  };
  const float a = h(x0, y0), b = h(x0 + 1, y0), c = h(x0, y0 + 1), d = h(x0 + 1, y0 + 1);
  return Mathf::LerpUnclamped(Mathf::LerpUnclamped(a, b, fx), Mathf::LerpUnclamped(c, d, fx), fy);
}

// Each octave has half the strength and about twice the frequency of the one before. Dividing by
// the summed strengths (0.9375 for four octaves) keeps the result in 0..1. Needs at least one
// octave, and does not tile, as no period is passed on.
float Fbm(float x, float y, unsigned seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += ValueNoise(x, y, seed + static_cast<unsigned>(i) * 101u) * amp;
    norm += amp;
    x *= 2.03f;
    y *= 2.03f;
    amp *= 0.5f;
  }
  return sum / norm;
}

// Each cell owns one point, held between 0.15 and 0.85 of its width so that two points are at
// least 0.3 apart. The 3x3 cells around the sample are searched; the two distances become equal on
// the border between two points' regions.
Vector2 Voronoi(float x, float y, unsigned seed) {
  const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
  float d1 = 1e9f, d2 = 1e9f;
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      const float px = cx + i + 0.15f + 0.7f * Hash01(cx + i, cy + j, seed);
      const float py = cy + j + 0.15f + 0.7f * Hash01(cx + i, cy + j, seed + 7u);
      const float d = std::hypot(px - x, py - y);
      // A new nearest point pushes the former one down to second place.
      if (d < d1) {
        d2 = d1;
        d1 = d;
      } else if (d < d2) {
        d2 = d;
      }
    }
  return {d1, d2};
}

Color Mix(Color a, Color b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Shade(Color c, float f) {
  return {Mathf::Clamp01(c.r * f), Mathf::Clamp01(c.g * f), Mathf::Clamp01(c.b * f), c.a};
}

// Sizes are clamped to 1..4096, so there is at least one pixel. `px_` is sized from the clamped
// members, which relies on `w_` and `h_` being declared before it. The depth buffer stays empty
// until a mesh is painted.
Canvas::Canvas(int width, int height, Color fill)
    : w_(std::clamp(width, 1, 4096)),
      h_(std::clamp(height, 1, 4096)),
      px_(static_cast<size_t>(w_) * h_, fill),
      depth_() {}

Color Canvas::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return Color::clear();
  return px_[static_cast<size_t>(y) * w_ + x];
}

void Canvas::Set(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  px_[static_cast<size_t>(y) * w_ + x] = c;
}

// Source-over compositing. Colours are weighted by alpha, then divided by the resulting alpha to
// make them straight again: half-covered white over a clear pixel stays white with alpha 0.5, and
// over opaque blue gives (0.5, 0.5, 1) with alpha 1.
void Canvas::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  const float a = Mathf::Clamp01(c.a * coverage);
  if (a <= 0) return;
  Color& d = px_[static_cast<size_t>(y) * w_ + x];
  const float outA = a + d.a * (1 - a);
  if (outA <= 1e-6f) {
    d = Color::clear();
    return;
  }
  d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
  d.a = outA;
}

void Canvas::Fill(Color c) {
  std::fill(px_.begin(), px_.end(), c);
}

// Supersamples `inside(x, y)` 4x4 per pixel over the box and blends the covered share.
void Canvas::Coverage(int x0, int y0, int x1, int y1, Color c, const auto& inside) {
  // Clips the inclusive box, so a shape wholly off the canvas costs no work. Samples sit at 1/8,
  // 3/8, 5/8 and 7/8 of a pixel each way; 8 hits of 16 blend half the colour.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, w_ - 1);
  y1 = std::min(y1, h_ - 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx)
          if (inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f)) ++hits;
      if (hits) Blend(x, y, c, hits / 16.0f);
    }
}

void Canvas::FillCircle(Vector2 o, float r, Color c) {
  FillEllipse(o, {r, r}, c);
}

// Turns each sample back into the ellipse's own axes and scales by the radii, which leaves a
// unit-circle test. The box uses the larger radius and so holds for any rotation. With y down,
// positive angles turn clockwise on screen.
void Canvas::FillEllipse(Vector2 o, Vector2 r, Color c, float rot) {
  const float cs = std::cos(rot * Mathf::Deg2Rad), sn = std::sin(rot * Mathf::Deg2Rad);
  const float ext = std::max(r.x, r.y) + 1;
  Coverage(static_cast<int>(o.x - ext), static_cast<int>(o.y - ext), static_cast<int>(o.x + ext),
           static_cast<int>(o.y + ext), c, [&](float x, float y) {
             const float dx = x - o.x, dy = y - o.y;
             const float u = (dx * cs + dy * sn) / std::max(r.x, 1e-3f),
                         v = (-dx * sn + dy * cs) / std::max(r.y, 1e-3f);
             return u * u + v * v <= 1.0f;
           });
}

// The width straddles the radius: radius 10 and width 4 cover distances 8 to 12.
void Canvas::StrokeCircle(Vector2 o, float r, float width, Color c) {
  const float ext = r + width + 1;
  Coverage(static_cast<int>(o.x - ext), static_cast<int>(o.y - ext), static_cast<int>(o.x + ext),
           static_cast<int>(o.y + ext), c,
           [&](float x, float y) { return std::abs(std::hypot(x - o.x, y - o.y) - r) <= width * 0.5f; });
}

// Fills by the even-odd rule, so areas a self-crossing outline covers twice stay empty. The
// outline closes itself, as the loop starts with the edge from the last point to the first.
void Canvas::FillPolygon(const std::vector<Vector2>& pts, Color c) {
  if (pts.size() < 3) return;
  Vector2 lo(1e9f), hi(-1e9f);
  for (Vector2 p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Coverage(static_cast<int>(lo.x) - 1, static_cast<int>(lo.y) - 1, static_cast<int>(hi.x) + 1,
           static_cast<int>(hi.y) + 1, c, [&](float x, float y) {
             bool in = false;
             for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
               const Vector2 a = pts[i], b = pts[j];
               // The straddle test goes first: it rules out horizontal edges, which would divide
               // by zero, and counts a corner shared by two edges just once.
               if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
             }
             return in;
           });
}

// Fills everything within half the width of the nearest point on the segment. Clamping `t` gives
// round ends, and the floor on `len2` lets a zero-length line draw a dot.
void Canvas::Line(Vector2 a, Vector2 b, float width, Color c) {
  const float ext = width + 1;
  const Vector2 ab = b - a;
  const float len2 = std::max(glm::dot(ab, ab), 1e-6f);
  Coverage(static_cast<int>(std::min(a.x, b.x) - ext), static_cast<int>(std::min(a.y, b.y) - ext),
           static_cast<int>(std::max(a.x, b.x) + ext), static_cast<int>(std::max(a.y, b.y) + ext), c,
           [&](float x, float y) {
             const Vector2 p(x, y);
             const float t = Mathf::Clamp01(glm::dot(p - a, ab) / len2);
             return glm::length(p - (a + ab * t)) <= width * 0.5f;
           });
}

// With a positive radius the colour runs outwards from the centre; otherwise it runs from the top
// row to the bottom across the canvas, and centre and rim are ignored.
void Canvas::RadialBadge(Vector2 o, float r, Color inner, Color outer, Color rim, float rimWidth) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float d = std::hypot(x + 0.5f - o.x, y + 0.5f - o.y);
      if (r > 0 && d > r + 1) continue;
      // Softens the edge over one pixel: at radius 20, distance 19.5 is fully covered, 20 half and
      // 20.5 not at all.
      const float cover = r > 0 ? Mathf::Clamp01(r + 0.5f - d) : 1.0f;
      Color c = Mix(inner, outer, r > 0 ? d / r : static_cast<float>(y) / h_);
      if (r > 0 && d > r - rimWidth) c = rim;
      Blend(x, y, c, cover);
    }
}

bool Canvas::FontAvailable() {
  return TheFont().ok;
}

// Must advance the pen exactly as Text does, or centred captions drift. Bytes go through unsigned
// char so that values above 127 do not turn negative, and each counts as one code point.
float Canvas::MeasureText(std::string_view text, float pixelHeight) {
  const Font& f = TheFont();
  if (!f.ok) return 0;
  const float scale = stbtt_ScaleForPixelHeight(&f.info, pixelHeight);
  float x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, static_cast<unsigned char>(text[i]), &adv, &lsb);
    x += adv * scale;
    if (i + 1 < text.size())
      x += scale * stbtt_GetCodepointKernAdvance(&f.info, static_cast<unsigned char>(text[i]),
                                                 static_cast<unsigned char>(text[i + 1]));
  }
  return x;
}

float Canvas::Text(std::string_view text, float x0, float baseline, float pixelHeight, Color c) {
  const Font& f = TheFont();
  if (!f.ok) return 0;
  const float scale = stbtt_ScaleForPixelHeight(&f.info, pixelHeight);
  float x = x0;
  for (size_t i = 0; i < text.size(); ++i) {
    const int cp = static_cast<unsigned char>(text[i]);
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f.info, cp, &adv, &lsb);
    int bx0, by0, bx1, by1;
    // The fractional pen position goes to the glyph rasteriser, so spacing is not rounded per
    // letter: a pen at 10.4 draws from column 10 with a shift of 0.4.
    const float shift = x - std::floor(x);
    stbtt_GetCodepointBitmapBoxSubpixel(&f.info, cp, scale, scale, shift, 0, &bx0, &by0, &bx1, &by1);
    const int gw = bx1 - bx0, gh = by1 - by0;
    // A space has an empty box; it draws nothing but still advances the pen below.
    if (gw > 0 && gh > 0) {
      std::vector<unsigned char> bmp(static_cast<size_t>(gw) * gh);
      stbtt_MakeCodepointBitmapSubpixel(&f.info, bmp.data(), gw, gh, gw, scale, scale, shift, 0, cp);
      // `by0` is negative above the baseline: baseline 20 with -12 starts the glyph at row 8.
      const int ox = static_cast<int>(std::floor(x)) + bx0, oy = static_cast<int>(std::round(baseline)) + by0;
      for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx)
          if (unsigned char a = bmp[static_cast<size_t>(gy) * gw + gx])
            Blend(ox + gx, oy + gy, c, a / 255.0f);
    }
    x += adv * scale;
    if (i + 1 < text.size())
      x += scale * stbtt_GetCodepointKernAdvance(&f.info, cp, static_cast<unsigned char>(text[i + 1]));
  }
  return x - x0;
}

// Larger z is nearer, so the reset value is far behind anything drawn.
void Canvas::ClearDepth() {
  depth_.assign(px_.size(), -1e30f);
}

// Draws each triangle with one light level, testing depth per pixel. Depth carries over between
// calls, so the parts of one model hide each other in whatever order they are painted; call
// ClearDepth before an unrelated scene. There is no division by w, so `toPixel` must be affine.
void Canvas::PaintMesh(const Mesh& mesh, const Matrix4x4& toPixel, const Texture* tex, Vector3 toLight,
                       const Matrix4x4& model) {
  if (depth_.size() != px_.size()) ClearDepth();
  const glm::mat3 nm = glm::mat3(model);
  const Matrix4x4 full = toPixel * model;
  const Vector3 L = Vec3::Normalized(toLight);
  const size_t n = mesh.vertices.size();
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    const uint32_t i0 = mesh.triangles[t], i1 = mesh.triangles[t + 1], i2 = mesh.triangles[t + 2];
    if (i0 >= n || i1 >= n || i2 >= n) continue;
    const uint32_t idx[3] = {i0, i1, i2};
    Vector3 p[3];
    for (int k = 0; k < 3; ++k) p[k] = Vector3(full * Vector4(mesh.vertices[idx[k]], 1.0f));
    // y runs down on the canvas, so a front face has negative signed area here.
    const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    // Also drops edge-on triangles, whose tiny area would spoil the divisions below.
    if (area >= -1e-6f) continue;
    Vector3 nrm = glm::cross(Vector3(model * Vector4(mesh.vertices[i1] - mesh.vertices[i0], 0)),
                             Vector3(model * Vector4(mesh.vertices[i2] - mesh.vertices[i0], 0)));
    // The first corner's normal stands for the whole triangle. It goes through the model matrix
    // itself, so that matrix should hold no uneven scale.
    if (!mesh.normals.empty() && mesh.normals.size() == n) nrm = nm * mesh.normals[i0];
    nrm = Vec3::Normalized(nrm);
    // Ranges from 0.42 facing away to 1.10 facing the light; the excess is clamped when the pixel
    // is written.
    const float light = 0.42f + 0.68f * std::max(0.0f, glm::dot(nrm, L));
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
    const int x1 = std::min(w_ - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
    const int y1 = std::min(h_ - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const float px = x + 0.5f, py = y + 0.5f;
        // Barycentric weights: the area is negative here, and dividing by it makes all three
        // weights positive inside the triangle.
        const float w0 = ((p[1].x - px) * (p[2].y - py) - (p[2].x - px) * (p[1].y - py)) / area;
        const float w1 = ((p[2].x - px) * (p[0].y - py) - (p[0].x - px) * (p[2].y - py)) / area;
        const float w2 = 1 - w0 - w1;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
        float& dz = depth_[static_cast<size_t>(y) * w_ + x];
        // On equal depth the surface painted first stays.
        if (z <= dz) continue;
        dz = z;
        Color c = mesh.colors.size() == n ? mesh.colors[i0] : Color::white();
        if (tex && mesh.uv.size() == n) {
          const Vector2 uv = mesh.uv[i0] * w0 + mesh.uv[i1] * w1 + mesh.uv[i2] * w2;
          // The clamp catches the far edge: u = 1 on a 256-wide texture gives 256, which becomes
          // 255.
          const int tx = std::clamp(static_cast<int>(uv.x * tex->width()), 0, tex->width() - 1);
          const int ty = std::clamp(static_cast<int>(uv.y * tex->height()), 0, tex->height() - 1);
          c = c * tex->GetPixel(tx, ty);
        }
        // Replaces the pixel at full alpha, so transparency in the mesh colour or texture has no
        // effect.
        Set(x, y,
            Color(Mathf::Clamp01(c.r * light), Mathf::Clamp01(c.g * light), Mathf::Clamp01(c.b * light), 1));
      }
  }
}

// Pixels beyond the last whole block are dropped: width 10 at factor 4 gives 2. Depth is not
// carried over.
Canvas Canvas::Downsampled(int f) const {
  f = std::max(1, f);
  Canvas out(std::max(1, w_ / f), std::max(1, h_ / f));
  for (int y = 0; y < out.h_; ++y)
    for (int x = 0; x < out.w_; ++x) {
      // Average premultiplied colour so transparent surroundings do not darken the edges.
      float r = 0, g = 0, b = 0, a = 0;
      for (int j = 0; j < f; ++j)
        for (int i = 0; i < f; ++i) {
          const Color c = At(x * f + i, y * f + j);
          r += c.r * c.a;
          g += c.g * c.a;
          b += c.b * c.a;
          a += c.a;
        }
      // Colour is divided by summed alpha, but alpha by the block's size: one opaque red pixel
      // among four gives pure red at alpha 0.25.
      out.Set(x, y, a > 0 ? Color(r / a, g / a, b / a, a / (f * f)) : Color::clear());
    }
  return out;
}

// Offsets may be negative; Blend discards whatever falls outside.
void Canvas::Draw(const Canvas& src, int x0, int y0) {
  for (int y = 0; y < src.h_; ++y)
    for (int x = 0; x < src.w_; ++x) Blend(x0 + x, y0 + y, src.At(x, y));
}

std::shared_ptr<Texture> Canvas::ToTexture(std::string name, bool repeat) const {
  auto t = std::make_shared<Texture>(w_, h_, ToRgba());
  t->name = std::move(name);
  t->repeat = repeat;
  return t;
}

std::vector<uint8_t> Canvas::ToRgba() const {
  std::vector<uint8_t> rgba(static_cast<size_t>(w_) * h_ * 4);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const Color c = px_[static_cast<size_t>(y) * w_ + x];
      // Flips the rows: in a canvas 4 high, row 0 is written as row 3.
      uint8_t* d = &rgba[(static_cast<size_t>(h_ - 1 - y) * w_ + x) * 4];
      d[0] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.r) * 255));
      d[1] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.g) * 255));
      d[2] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.b) * 255));
      d[3] = static_cast<uint8_t>(std::lround(Mathf::Clamp01(c.a) * 255));
    }
  return rgba;
}

}  // namespace bf::art
