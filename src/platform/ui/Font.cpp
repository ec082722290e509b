/*
 * Reads TrueType files through stb_truetype and turns code points into metrics and atlas glyphs.
 * Measuring needs only the per-em numbers cached per code point, while drawing rasterises into one
 * alpha atlas per font, filled row by row from a pen position. When the atlas is full it is wiped
 * and the generation rises, so glyphs fetched earlier no longer match its pixels.
 */
#include "platform/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

#include "platform/engine/Debug.h"
#include "platform/render/Texture.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace bf {

namespace {
constexpr int kAtlasSize = 1024;
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
uint64_t g_atlasResets = 0;
}  // namespace

uint64_t Font::atlasResets() { return g_atlasResets; }

struct Font::Impl {
  stbtt_fontinfo info{};
  float emScale = 0;  // font units to em
};

// Defined here because destroying `impl_` needs the complete Impl.
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& path) {
  // Weak entries let a font die with its last user; a later Load of that path reads the file
  // again.
  static std::map<std::string, std::weak_ptr<Font>> cache;
  if (auto it = cache.find(path); it != cache.end())
    if (auto f = it->second.lock()) return f;
  std::vector<unsigned char> bytes;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (in) {
    const std::streamoff size = in.tellg();
    if (size > 0) {
      bytes.resize(static_cast<size_t>(size));
      in.seekg(0);
      if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) bytes.clear();
    }
  }
  std::shared_ptr<Font> font(new Font());
  font->impl_ = std::make_unique<Impl>();
  // Moved in before stbtt_InitFont, which keeps a pointer into these bytes: they must live
  // unchanged as long as the font.
  font->data_ = std::move(bytes);
  const int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, font->data_.data(), offset)) {
    Debug::LogError("Font " + path + " could not be read; text in it is not drawn");
    return nullptr;
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->impl_->info, &ascent, &descent, &gap);
  font->impl_->emScale = stbtt_ScaleForMappingEmToPixels(&font->impl_->info, 1.0f);
  font->ascent_ = static_cast<float>(ascent) * font->impl_->emScale;
  font->descent_ = static_cast<float>(descent) * font->impl_->emScale;
  font->lineGap_ = static_cast<float>(gap) * font->impl_->emScale;
  font->atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, Color(1, 1, 1, 0));
  font->atlas_->name = "font atlas " + path;
  font->atlas_->repeat = false;
  cache[path] = font;
  return font;
}

std::shared_ptr<Font> Font::Default(FontStyle style) {
  // Kept for the process: faces are shared by every text and their atlases survive scene loads.
  static std::shared_ptr<Font> faces[4];
  static bool tried[4] = {false, false, false, false};
  static const char* files[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                 "DejaVuSans-BoldOblique.ttf"};
  // Keeps only the bold and italic bits: Bold with Underline is 5, and 5 & 3 picks the bold face.
  const int i = static_cast<int>(style) & 3;
  if (!tried[i]) {
    tried[i] = true;
    faces[i] = Load(std::string(kFontDir) + files[i]);
  }
  // The test on i ends the recursion: a missing regular face gives null.
  if (!faces[i] && i != 0) return Default(FontStyle::Normal);
  return faces[i];
}

int Font::GlyphIndex(uint32_t codepoint) {
  auto it = metrics_.find(codepoint);
  if (it == metrics_.end()) {
    const int g = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, g, &advance, &bearing);
    it = metrics_.emplace(codepoint, std::make_pair(g, static_cast<float>(advance) * impl_->emScale)).first;
  }
  return it->second.first;
}

float Font::Advance(uint32_t codepoint, float size) {
  // Makes sure the entry exists, as operator[] below would otherwise insert a zero advance.
  GlyphIndex(codepoint);
  return metrics_[codepoint].second * size;
}

void Font::ResetAtlas() {
  auto& px = atlas_->mutablePixels();
  // Clears only every fourth byte, the alpha; the colour stays white from the atlas's creation.
  for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
  glyphs_.clear();
  penX_ = penY_ = 1;
  rowHeight_ = 0;
  ++generation_;
  ++g_atlasResets;
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  // The clamped size fits the low 16 bits, so code point and size cannot collide.
  const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint64_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  const int g = GlyphIndex(codepoint);
  const float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&impl_->info, g, scale, scale, &x0, &y0, &x1, &y1);
  Glyph glyph;
  const int w = x1 - x0, h = y1 - y0;
  // A glyph without pixels, such as a space, skips the atlas but is still cached, with `empty`
  // left true.
  if (w > 0 && h > 0 && w < kAtlasSize - 2 && h < kAtlasSize - 2) {
    if (penX_ + w + 1 > kAtlasSize) {
      penX_ = 1;
      penY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    // Must come before the pen is used below, since a reset moves it back to (1, 1).
    if (penY_ + h + 1 > kAtlasSize) ResetAtlas();
    scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    stbtt_MakeGlyphBitmap(&impl_->info, scratch_.data(), w, h, w, scale, scale, g);
    auto& px = atlas_->mutablePixels();
    // The bitmap's first row is its top; texture rows start at the bottom.
    for (int r = 0; r < h; ++r) {
      const size_t row = static_cast<size_t>(penY_ + (h - 1 - r));
      for (int c = 0; c < w; ++c)
        px[(row * kAtlasSize + static_cast<size_t>(penX_ + c)) * 4 + 3] = scratch_[static_cast<size_t>(r * w + c)];
    }
    glyph.empty = false;
    // stb's y runs down and the box's runs up: y0 = -10, y1 = 4 gives a bottom of -4 and a height
    // of 14.
    glyph.box = {static_cast<float>(x0), static_cast<float>(-y1), static_cast<float>(w), static_cast<float>(h)};
    const float inv = 1.0f / kAtlasSize;
    glyph.uv = {penX_ * inv, penY_ * inv, w * inv, h * inv};
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
  }
  return glyphs_.emplace(key, glyph).first->second;
}

void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload; each continuation byte adds six bits. C3 A9 gives 3, then 3
    // << 6 | 0x29 = 0xE9.
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
    bool ok = true;
    for (size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      ok = ok && (c >> 6) == 0x2;
      cp = (cp << 6) | (c & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skips just the lead byte, so E2 41 42 reads as U+FFFD, A, B and no following text is
      // swallowed.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += len;
  }
}

}  // namespace bf
