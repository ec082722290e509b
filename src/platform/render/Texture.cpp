/*
 * Keeps a texture's pixels on the CPU, filled at once or painted lazily, and gives access to
 * single texels. Every access to a lazy picture goes through EnsurePainted, which runs Paint the
 * first time; the other constructors start out painted. Sizes are raised to at least 1 by 1, so
 * the buffer is never empty and always holds width * height * 4 bytes.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/render/GpuGarbage.h"

namespace bf {

namespace {
// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  const uint8_t texel[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  const size_t bytes = static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4;
  pixels_.resize(bytes);
  std::memcpy(pixels_.data(), texel, 4);
  // Doubling copies: a large fill (a font atlas) costs about a memset.
  for (size_t done = 4; done < bytes;) {
    // The min keeps the last copy inside the buffer: 20 bytes are filled as 4, then 4, 8 and 4.
    const size_t run = std::min(done, bytes - done);
    std::memcpy(pixels_.data() + done, pixels_.data(), run);
    done += run;
  }
}

// painted_ reads paint_, so paint_ must stay declared before it. An empty function counts as
// painted, with transparent black pixels.
Texture::Texture(int width, int height, std::function<std::vector<uint8_t>()> paint)
    : width_(std::max(1, width)), height_(std::max(1, height)), paint_(std::move(paint)), painted_(paint_ == nullptr) {
  if (!paint_) pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

void Texture::Paint() const {
  // One painter at a time: a picture may need another one's pixels (a portrait samples its skin),
  // hence the recursive lock.
  static std::recursive_mutex m;
  std::lock_guard<std::recursive_mutex> lock(m);
  // Another thread may have finished while this one waited for the lock. Relaxed is enough here
  // because the mutex orders the accesses; the release store below pairs with the acquire in
  // EnsurePainted, which takes no lock.
  if (painted_.load(std::memory_order_relaxed)) return;
  std::vector<uint8_t> rgba = paint_ ? paint_() : std::vector<uint8_t>();
  rgba.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
  pixels_ = std::move(rgba);
  // Frees whatever the painter captured.
  paint_ = nullptr;
  painted_.store(true, std::memory_order_release);
}

void Texture::SetPixel(int x, int y, Color c) {
  // Paint first, or a later Paint would replace the whole buffer and lose this pixel.
  EnsurePainted();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  pixels_[i] = ToByte(c.r);
  pixels_[i + 1] = ToByte(c.g);
  pixels_[i + 2] = ToByte(c.b);
  pixels_[i + 3] = ToByte(c.a);
}

Texture::Texture(int width, int height, std::vector<uint8_t> rgba)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(std::move(rgba)) {
  // A short buffer would be read past its end by the upload: pad it with transparent pixels.
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
}

// Reading other.pixels() paints the source if needed, so the copy starts painted. The GPU fields
// keep their defaults; a copied handle would be released by both destructors.
Texture::Texture(const Texture& other)
    : name(other.name),
      filterLinear(other.filterLinear),
      repeat(other.repeat),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels()) {}

Texture::~Texture() { gpu::Release(gpuDevice, gpu::Kind::Texture, gpuHandle); }

Color Texture::GetPixel(int x, int y) const {
  EnsurePainted();
  // Unlike SetPixel, reads outside the picture return the nearest edge pixel: x = -1 reads column
  // 0.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
  return {pixels_[i] / 255.f, pixels_[i + 1] / 255.f, pixels_[i + 2] / 255.f, pixels_[i + 3] / 255.f};
}

// `t` must not be null. Its size is read before the pointer is moved away, and asking for the size
// does not trigger painting.
std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> t, std::string n) {
  auto s = std::make_shared<Sprite>();
  s->rect = {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
  s->texture = std::move(t);
  s->name = std::move(n);
  return s;
}

}  // namespace bf
