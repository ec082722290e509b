// A TrueType font (stb_truetype) with an atlas texture of the glyphs drawn so far. Measuring uses
// the unhinted outline metrics, so layout does not depend on the window size; drawing rasterises
// each glyph once per pixel size into the atlas.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.h"

namespace bf {

class Texture;

enum class FontStyle : int { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3, Underline = 4, Strikethrough = 8 };
inline FontStyle operator|(FontStyle a, FontStyle b) { return static_cast<FontStyle>(static_cast<int>(a) | static_cast<int>(b)); }
inline FontStyle operator&(FontStyle a, FontStyle b) { return static_cast<FontStyle>(static_cast<int>(a) & static_cast<int>(b)); }
inline FontStyle& operator|=(FontStyle& a, FontStyle b) { return a = a | b; }
inline bool HasStyle(FontStyle s, FontStyle flag) { return (static_cast<int>(s) & static_cast<int>(flag)) != 0; }

class Font {
 public:
  struct Glyph {
    Rect box;  // pixels relative to the pen on the baseline, y up
    Rect uv;   // in the atlas
    bool empty = true;
  };

  // Loaded once per path; null (with an error line in the log) when the file cannot be used.
  static std::shared_ptr<Font> Load(const std::string& path);
  // DejaVu Sans in the weight and slant of `style`, falling back to the regular face.
  static std::shared_ptr<Font> Default(FontStyle style = FontStyle::Normal);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Metrics at a font size (em height) in any unit.
  float Advance(uint32_t codepoint, float size);
  float Ascent(float size) const { return ascent_ * size; }
  float Descent(float size) const { return descent_ * size; }  // negative
  float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * size; }

  // Rasterises on first use. `pixelSize` is clamped to what the atlas holds.
  const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
  static constexpr int kMaxPixelSize = 160;

  const Texture* atlas() const { return atlas_.get(); }
  // Bumped when a full atlas was cleared; laid-out text holding old glyphs must be laid out again.
  uint64_t generation() const { return generation_; }
  // Atlas clears of every font so far.
  static uint64_t atlasResets();

 private:
  Font() = default;
  int GlyphIndex(uint32_t codepoint);
  void ResetAtlas();

  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<unsigned char> data_;
  float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;  // per em
  std::unordered_map<uint32_t, std::pair<int, float>> metrics_;  // glyph index, advance per em
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::shared_ptr<Texture> atlas_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  std::vector<unsigned char> scratch_;
  uint64_t generation_ = 1;
};

// Decodes UTF-8; broken sequences read as U+FFFD. Appends to `out`.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out);

}  // namespace bf
