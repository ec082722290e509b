/*
 * Keeps painted pixels on disk as a 32-byte header followed by raw RGBA, and makes textures that
 * look there before they paint. The work happens in the callback LazyPicture gives its texture:
 * LoadPicture first, then on a miss the painter and StorePicture, whose failure only means
 * painting again another time. The folder is read when that callback runs, not when the texture is
 * made, so it must be set before the first picture is used. A mutex guards the folder and the
 * counters are atomic, so callbacks may run on several threads.
 */
#include "content/art/PictureCache.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

#include <fmt/format.h>

namespace bf::art {
namespace {

constexpr char kMagic[8] = {'B', 'F', 'P', 'I', 'C', 'T', '0', '1'};
// Magic, key, width, height, checksum: 8 + 8 + 4 + 4 + 8 bytes, little-endian.
constexpr size_t kHeader = 32;
// No picture of the game comes near this; a larger one is not kept.
constexpr size_t kMaxPixels = size_t{4096} * 4096;

// Statics inside functions are made on first call, so the mutex and the folder are ready even for
// a caller that runs during static initialisation.
std::mutex& FolderMutex() {
  static std::mutex m;
  return m;
}
std::filesystem::path& Folder() {
  static std::filesystem::path folder;
  return folder;
}
std::atomic<int> g_painted{0}, g_loaded{0};

// FNV-1a, one byte at a time. Passing h continues an earlier hash, as Checksum does for its last
// bytes.
uint64_t Fnv(const void* data, size_t n, uint64_t h = 0xcbf29ce484222325ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

// Eight bytes at a time: the pixels' checksum, fast enough to be taken on every load.
uint64_t Checksum(const std::vector<uint8_t>& rgba) {
  // The length is part of the seed, so buffers of different sizes start from different states.
  uint64_t h = 0x9e3779b97f4a7c15ull ^ rgba.size();
  size_t i = 0;
  for (; i + 8 <= rgba.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, rgba.data() + i, 8);
    h = (h ^ w) * 0x100000001b3ull;
    // Multiplication carries changes only towards the high bits; this folds them back down so that
    // they affect the low ones too.
    h ^= h >> 29;
  }
  return Fnv(rgba.data() + i, rgba.size() - i, h);
}

// Writes the low byte first whatever the machine's own order: 0x0102 in four bytes becomes 02 01
// 00 00. Get reads it back the same way.
void Put(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
uint64_t Get(const unsigned char* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
  return v;
}

// The sign tests come first, since a negative number cast to size_t would turn huge. A picture of
// exactly 4096 x 4096 still passes.
bool SizeOk(int width, int height) {
  return width > 0 && height > 0 && static_cast<size_t>(width) * static_cast<size_t>(height) <= kMaxPixels;
}

}  // namespace

void SetPictureCacheFolder(std::filesystem::path folder) {
  std::lock_guard<std::mutex> lock(FolderMutex());
  Folder() = std::move(folder);
}

std::filesystem::path PictureCacheFolder() {
  std::lock_guard<std::mutex> lock(FolderMutex());
  return Folder();
}

// The line breaks keep the fields apart: without them version 1 with parameters "2" would hash the
// same text as version 12 with none.
uint64_t PictureKey(std::string_view painter, std::string_view parameters) {
  const std::string text = fmt::format("{}\n{}\n{}", painter, kPainterVersion, parameters);
  return Fnv(text.data(), text.size());
}

std::filesystem::path PictureFile(const std::filesystem::path& folder, uint64_t key) {
  return folder / fmt::format("{:016x}.pic", key);
}

std::optional<std::vector<uint8_t>> LoadPicture(const std::filesystem::path& folder, uint64_t key, int width,
                                                int height) {
  // Checked before the size is used, so the buffer below stays bounded.
  if (folder.empty() || !SizeOk(width, height)) return std::nullopt;
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  std::ifstream in(PictureFile(folder, key), std::ios::binary);
  if (!in) return std::nullopt;
  unsigned char header[kHeader];
  if (!in.read(reinterpret_cast<char*>(header), kHeader)) return std::nullopt;
  // The key is compared as well as the name, so a file renamed to another picture's key is
  // refused.
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || Get(header + 8, 8) != key ||
      Get(header + 16, 4) != static_cast<uint64_t>(width) || Get(header + 20, 4) != static_cast<uint64_t>(height))
    return std::nullopt;
  std::vector<uint8_t> rgba(bytes);
  if (!in.read(reinterpret_cast<char*>(rgba.data()), static_cast<std::streamsize>(bytes))) return std::nullopt;
  if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;  // longer than a picture
  if (Checksum(rgba) != Get(header + 24, 8)) return std::nullopt;
  return rgba;
}

bool StorePicture(const std::filesystem::path& folder, uint64_t key, int width, int height,
                  const std::vector<uint8_t>& rgba) {
  if (folder.empty() || !SizeOk(width, height) ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return false;
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    if (!std::filesystem::is_directory(folder.parent_path(), ec)) return false;
    // Finding that another thread or process has just made the folder is not an error here, so
    // both go on to write.
    std::filesystem::create_directory(folder, ec);
    if (ec) return false;
  }
  std::string header(kMagic, sizeof kMagic);
  Put(header, key, 8);
  Put(header, static_cast<uint64_t>(width), 4);
  Put(header, static_cast<uint64_t>(height), 4);
  Put(header, Checksum(rgba), 8);
  // Process id and serial give every write its own temporary name, so two writers of the same key
  // never mix their bytes.
  static std::atomic<unsigned> serial{0};
  const std::filesystem::path file = PictureFile(folder, key);
  const std::filesystem::path temp =
      folder / fmt::format("{:016x}.{}-{}.tmp", key, static_cast<long>(::getpid()), serial.fetch_add(1));
  bool ok = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    ok = out.write(header.data(), static_cast<std::streamsize>(header.size())) &&
         out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
    // Buffered bytes may reach the disk only on closing, so success is judged after it and before
    // the rename.
    out.close();
    ok = ok && !out.fail();
  }
  if (ok) {
    std::filesystem::rename(temp, file, ec);
    ok = !ec;
  }
  if (!ok) std::filesystem::remove(temp, ec);
  return ok;
}

PictureCounts PictureCountsSoFar() { return {g_painted.load(), g_loaded.load()}; }

std::shared_ptr<Texture> LazyPicture(std::string name, std::string_view painter, std::string parameters, int width,
                                     int height, std::function<std::vector<uint8_t>()> paint) {
  const uint64_t key = PictureKey(painter, parameters);
  auto t = std::make_shared<Texture>(width, height, [key, width, height, paint = std::move(paint)] {
    const std::filesystem::path folder = PictureCacheFolder();
    if (auto kept = LoadPicture(folder, key, width, height)) {
      g_loaded.fetch_add(1);
      return std::move(*kept);
    }
    std::vector<uint8_t> rgba = paint();
    g_painted.fetch_add(1);
    // A painter's result is cut or padded with zeros to the exact size, which StorePicture insists
    // on. A side of 0 counts as 1 here but is refused by the cache, so such a picture is painted
    // and never kept.
    rgba.resize(static_cast<size_t>(std::max(1, width)) * static_cast<size_t>(std::max(1, height)) * 4, 0);
    StorePicture(folder, key, width, height, rgba);
    return rgba;
  });
  t->name = std::move(name);
  t->repeat = false;  // pictures are drawn whole, never tiled
  return t;
}

}  // namespace bf::art
