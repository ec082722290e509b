// A texture: an RGBA8 image in memory. The renderer uploads it to the GPU when first drawn and
// again after `version` changes. A texture may be made with a painter instead of pixels: its size is
// known at once, its pixels are painted on their first use (read, drawn, copied). Sprites are
// rectangles of a texture (UI pictures, icons).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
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
  // Painted when first used: `paint` returns the RGBA8 rows, bottom row first (a buffer of the wrong
  // size is cut or padded). It is called at most once, on the thread that first needs the pixels.
  Texture(int width, int height, std::function<std::vector<uint8_t>()> paint);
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
  const std::vector<uint8_t>& pixels() const {
    EnsurePainted();
    return pixels_;
  }
  std::vector<uint8_t>& mutablePixels() {
    EnsurePainted();
    ++version_;
    return pixels_;
  }
  // False while a painted texture's pixels have not been needed yet.
  bool painted() const { return painted_.load(std::memory_order_acquire); }
  void Apply() { ++version_; }  // after SetPixel calls, marks the GPU copy stale
  uint64_t version() const { return version_; }

  // Renderer-private GPU handle, valid on the device `gpuDevice` only.
  mutable unsigned gpuHandle = 0;
  mutable uint64_t gpuVersion = 0;
  mutable uint64_t gpuDevice = 0;
  mutable bool gpuMips = false;  // the GPU copy has its mipmap chain

 private:
  void EnsurePainted() const {
    if (!painted_.load(std::memory_order_acquire)) Paint();
  }
  void Paint() const;
  int width_, height_;
  mutable std::vector<uint8_t> pixels_;
  mutable std::function<std::vector<uint8_t>()> paint_;
  mutable std::atomic<bool> painted_{true};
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
