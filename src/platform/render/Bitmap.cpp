#include "platform/render/Bitmap.h"

#include <cstring>

#include "platform/render/Texture.h"

// Static copies of the stb implementations: other libraries of the game may compile their own.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace bf {

Color Bitmap::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
  const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
  if (i + 3 >= rgba.size()) return Color::clear();
  return Color::FromBytes(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
}

bool WritePng(const std::filesystem::path& path, const Bitmap& image, std::string* error) {
  const size_t row = static_cast<size_t>(image.width) * 4;
  if (image.empty() || image.rgba.size() < row * static_cast<size_t>(image.height)) {
    if (error) *error = "no image to write";
    return false;
  }
  // PNG rows run top first.
  std::vector<uint8_t> flipped(row * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&flipped[static_cast<size_t>(y) * row], &image.rgba[static_cast<size_t>(image.height - 1 - y) * row],
                row);
  // The fastest deflate level with one filter for every row: a third of the default's time for a
  // file a few per cent larger (screenshots are written at the end of a cold start).
  stbi_write_png_compression_level = 1;
  stbi_write_force_png_filter = 4;
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, flipped.data(), static_cast<int>(row))) {
    if (error) *error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::optional<Bitmap> ReadPng(const std::filesystem::path& path, std::string* error) {
  int w = 0, h = 0, n = 0;
  stbi_set_flip_vertically_on_load(1);
  unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = "cannot read " + path.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "?");
    return std::nullopt;
  }
  Bitmap img;
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  stbi_image_free(data);
  return img;
}

std::shared_ptr<Texture> TextureFromBitmap(const Bitmap& image) {
  return std::make_shared<Texture>(image.width, image.height, image.rgba);
}

std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& path, std::string* error) {
  auto img = ReadPng(path, error);
  if (!img) return nullptr;
  auto t = TextureFromBitmap(*img);
  t->name = path.stem().string();
  return t;
}

}  // namespace bf
