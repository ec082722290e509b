// A small CPU drawing surface for procedural pictures (icons, portraits, the title logo, skins):
// anti-aliased shapes, text through stb_truetype, value noise, and a z-buffered painter that draws
// meshes into it. Coordinates are pixels with the origin at the top left, y down.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace bf::art {

class Canvas {
 public:
  Canvas(int width, int height, Color fill = Color::clear());
  int width() const { return w_; }
  int height() const { return h_; }

  Color At(int x, int y) const;  // out of range reads clear
  void Set(int x, int y, Color c);
  // Paints `c` over the pixel with `coverage` (0..1) times its alpha.
  void Blend(int x, int y, Color c, float coverage = 1.0f);
  void Fill(Color c);
  void FillCircle(Vector2 centre, float radius, Color c);
  void FillEllipse(Vector2 centre, Vector2 radii, Color c, float rotationDegrees = 0.0f);
  void StrokeCircle(Vector2 centre, float radius, float width, Color c);
  void FillPolygon(const std::vector<Vector2>& points, Color c);
  void Line(Vector2 a, Vector2 b, float width, Color c);
  // A vertical gradient over the whole canvas, masked to a circle when `radius` > 0.
  void RadialBadge(Vector2 centre, float radius, Color inner, Color outer, Color rim, float rimWidth);

  // Text in DejaVu Sans Bold; the baseline starts at (x, baseline). Returns the advance in pixels,
  // 0 when the font is not installed (nothing is drawn then).
  float Text(std::string_view text, float x, float baseline, float pixelHeight, Color c);
  static float MeasureText(std::string_view text, float pixelHeight);
  static bool FontAvailable();

  // Draws the mesh lit by a light from `toLight`, through `toPixel` (model to canvas pixels,
  // z towards the viewer is larger), sampling `texture` by the mesh's UVs when given.
  void PaintMesh(const Mesh& mesh, const Matrix4x4& toPixel, const Texture* texture, Vector3 toLight,
                 const Matrix4x4& model = Matrix4x4(1.0f));
  void ClearDepth();

  // A copy shrunk by an integer factor (box filter): draw at 2x or 4x, then shrink for smooth edges.
  Canvas Downsampled(int factor) const;
  // Paints `src` over this canvas with its top-left corner at (x, y).
  void Draw(const Canvas& src, int x, int y);

  // The picture as a texture (rows flipped to bottom-first).
  std::shared_ptr<Texture> ToTexture(std::string name, bool repeat = false) const;
  // The same pixels as RGBA8 rows, bottom row first.
  std::vector<uint8_t> ToRgba() const;

 private:
  void Coverage(int x0, int y0, int x1, int y1, Color c, const auto& inside);
  int w_, h_;
  std::vector<Color> px_;
  std::vector<float> depth_;
};

// Smooth value noise in 0..1, repeating every `period` units when period > 0.
float ValueNoise(float x, float y, unsigned seed, int period = 0);
// A few octaves of value noise, 0..1.
float Fbm(float x, float y, unsigned seed, int octaves = 4);
// The distances to the nearest and second-nearest point of a jittered grid (cell size 1).
Vector2 Voronoi(float x, float y, unsigned seed);
// A hash of integers to 0..1, for deterministic scattering.
float Hash01(int x, int y, unsigned seed);

Color Mix(Color a, Color b, float t);
Color Shade(Color c, float f);  // rgb times f, alpha kept

}  // namespace bf::art
