// The art library's one store of what it has made, by key: every painted picture (the textures and
// the sprites over them) and the meshes the pictures and models are built from. Each is made once
// per key; a painted picture's pixels also come from and go to the picture cache on disk
// (PictureCache.h), under the same painter and parameters.
//
// One object for the process (`PictureLibrary::Get()`), not one per engine: pictures are plain
// pixels and meshes, the same for every engine, and uploads are each device's own. Tests that
// count what is made start from an empty library with Reset().
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/render/Texture.h"

namespace bf::art {

class PictureLibrary {
 public:
  static PictureLibrary& Get();

  // The item of type T under `key`, made by `make` the first time. `make` runs without the
  // library's lock held (it may ask for other items); when two threads make the same item at
  // once, the first one stored is the one both get.
  template <typename T, typename Make>
  std::shared_ptr<T> Find(std::string_view key, Make&& make) {
    using Plain = std::remove_const_t<T>;
    if (auto found = Lookup(typeid(Plain), key)) return std::static_pointer_cast<Plain>(found);
    std::shared_ptr<Plain> made = std::const_pointer_cast<Plain>(std::shared_ptr<T>(make()));
    return std::static_pointer_cast<Plain>(Store(typeid(Plain), std::string(key), std::move(made)));
  }

  // Forgets everything made so far (tests); what callers hold stays valid.
  void Reset();
  size_t size() const;

 private:
  std::shared_ptr<void> Lookup(std::type_index type, std::string_view key) const;
  std::shared_ptr<void> Store(std::type_index type, std::string key, std::shared_ptr<void> item);

  mutable std::mutex mutex_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> items_;
};

// A picture of width x height painted by `paint` (RGBA8 rows, bottom row first) when its pixels are
// first needed, kept in the library under its painter and parameters (and on disk).
std::shared_ptr<Texture> PaintedTexture(std::string name, std::string_view painter, std::string parameters, int width,
                                        int height, std::function<std::vector<uint8_t>()> paint);
// The same picture as a sprite (one sprite per picture), nine-sliced by `border` when given.
std::shared_ptr<Sprite> PaintedSprite(std::string name, std::string_view painter, std::string parameters, int width,
                                      int height, std::function<std::vector<uint8_t>()> paint,
                                      Vector4 border = Vector4(0));

}  // namespace bf::art
