// A texture: an RGBA8 image in memory. The renderer uploads it to the GPU when first drawn and
// again after `version` changes. Sprites are rectangles of a texture (UI pictures, icons).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace bf {

class Texture {
 public:
  Texture(int width, int height, Color fill = Color::white());
  // From RGBA8 rows, bottom row first (a buffer of the wrong size is cut or padded).
  Texture(int width, int height, std::vector<uint8_t> rgba);
  // A copy is a new CPU image; it gets its own GPU copy when drawn.
  Texture(const Texture& other);
  Texture& operator=(const Texture&) = delete;
  ~Texture();
  int width() const { return width_; }
  int height() const { return height_; }
  std::string name;
  bool filterLinear = true;
  bool repeat = true;

  void SetPixel(int x, int y, Color c);  // (0,0) is the bottom-left pixel; out of range is ignored
  Color GetPixel(int x, int y) const;
  // Raw RGBA8 rows, bottom row first.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& mutablePixels() {
    ++version_;
    return pixels_;
  }
  void Apply() { ++version_; }  // after SetPixel calls, marks the GPU copy stale
  uint64_t version() const { return version_; }

  // Renderer-private GPU handle, valid on the device `gpuDevice` only.
  mutable unsigned gpuHandle = 0;
  mutable uint64_t gpuVersion = 0;
  mutable uint64_t gpuDevice = 0;

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;      // in texture pixels; empty means the whole texture
  std::string name;
  // Nine-slice borders in pixels (left, bottom, right, top); zero means a plain stretched picture.
  Vector4 border{0, 0, 0, 0};

  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> t, std::string n = {});
};

}  // namespace bf
