// CPU images: frame read-backs, PNG files (written with stb_image_write, read with stb_image) and
// the step from an image to a Texture.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace bf {

class Texture;

struct Bitmap {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows bottom first, 4 bytes a pixel
  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y), origin bottom-left; out of range reads transparent black.
  Color At(int x, int y) const;
};

// Writes an 8-bit RGBA PNG; false with *error set when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const Bitmap& image, std::string* error = nullptr);
std::optional<Bitmap> ReadPng(const std::filesystem::path& path, std::string* error = nullptr);
std::shared_ptr<Texture> LoadTexture(const std::filesystem::path& path, std::string* error = nullptr);
std::shared_ptr<Texture> TextureFromBitmap(const Bitmap& image);

}  // namespace bf
