// Painted pictures kept between runs, so that a later start paints nothing it painted before
// (within a run, PictureLibrary.h keeps each picture once).
//
// Each picture is one file in the cache folder (the data folder's "pictures"), named by its key:
// a hash of the painter's name, the painters' version and the parameters it paints from. A file is
// used only when it is whole: the right magic, key and size for the picture asked for (sizes in the
// file are compared with the expected ones, never trusted), its length exactly header plus pixels,
// and its pixels' checksum right. Anything else (damaged, truncated, foreign, another version) is
// ignored and the picture painted and written again. Files are written to a temporary name and
// renamed over the old one, so a reader never sees half a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Texture.h"

namespace bf::art {

// Bump when any painter's output changes: every kept picture is then painted again.
inline constexpr int kPainterVersion = 1;

// The folder pictures are kept in; empty (the default) keeps none. Only the folder itself is made
// when missing, never its parents: a data folder that is gone keeps nothing.
void SetPictureCacheFolder(std::filesystem::path folder);
std::filesystem::path PictureCacheFolder();

uint64_t PictureKey(std::string_view painter, std::string_view parameters);
std::filesystem::path PictureFile(const std::filesystem::path& folder, uint64_t key);

// The kept pixels of `key` when its file is whole and of width x height; otherwise nothing.
std::optional<std::vector<uint8_t>> LoadPicture(const std::filesystem::path& folder, uint64_t key, int width,
                                                int height);
// Writes the picture atomically; false (and nothing left behind) when it cannot.
bool StorePicture(const std::filesystem::path& folder, uint64_t key, int width, int height,
                  const std::vector<uint8_t>& rgba);

// How many pictures this process painted and how many it took from the cache.
struct PictureCounts {
  int painted = 0;
  int loaded = 0;
};
PictureCounts PictureCountsSoFar();

// A texture of width x height painted on first use: from the cache when it holds the picture, else
// by `paint` (RGBA8 rows, bottom row first), which is then kept.
std::shared_ptr<Texture> LazyPicture(std::string name, std::string_view painter, std::string parameters, int width,
                                     int height, std::function<std::vector<uint8_t>()> paint);

}  // namespace bf::art
