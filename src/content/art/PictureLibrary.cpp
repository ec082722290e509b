/*
 * Keeps pictures in one locked map, so that asking again for the same painter and parameters
 * returns the same object. A miss makes the item with the lock released and then stores it; a
 * sprite's miss asks for its texture in turn, and the texture leaves its pixels to LazyPicture.
 */
#include "content/art/PictureLibrary.h"

#include "content/art/PictureCache.h"

namespace bf::art {

PictureLibrary& PictureLibrary::Get() {
  static PictureLibrary library;
  return library;
}

std::shared_ptr<void> PictureLibrary::Lookup(std::type_index type, std::string_view key) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = items_.find({type, std::string(key)});
  return it == items_.end() ? nullptr : it->second;
}

std::shared_ptr<void> PictureLibrary::Store(std::type_index type, std::string key, std::shared_ptr<void> item) {
  std::lock_guard<std::mutex> lock(mutex_);
  // emplace leaves an existing entry alone, so a thread that comes second gets the first one's
  // item and its own is dropped.
  return items_.emplace(std::make_pair(type, std::move(key)), std::move(item)).first->second;
}

void PictureLibrary::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  items_.clear();
}

size_t PictureLibrary::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}

namespace {
std::string KeyOf(std::string_view painter, const std::string& parameters) {
  return std::string(painter) + " " + parameters;
}
}  // namespace

std::shared_ptr<Texture> PaintedTexture(std::string name, std::string_view painter, std::string parameters, int width,
                                        int height, std::function<std::vector<uint8_t>()> paint) {
  // Built before the lambda runs, as that moves parameters away.
  const std::string key = KeyOf(painter, parameters);
  return PictureLibrary::Get().Find<Texture>(key, [&] {
    return LazyPicture(std::move(name), painter, std::move(parameters), width, height, std::move(paint));
  });
}

std::shared_ptr<Sprite> PaintedSprite(std::string name, std::string_view painter, std::string parameters, int width,
                                      int height, std::function<std::vector<uint8_t>()> paint, Vector4 border) {
  const std::string key = KeyOf(painter, parameters);
  return PictureLibrary::Get().Find<Sprite>(key, [&] {
    auto sprite = Sprite::Create(PaintedTexture(name, painter, parameters, width, height, std::move(paint)), name);
    // Set only when the sprite is made: a later call with the same key but another border gets the
    // first border.
    sprite->border = border;
    return sprite;
  });
}

}  // namespace bf::art
