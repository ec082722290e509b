/*
 * Lays out a string as glyph quads and keeps them until something that shapes them changes.
 * Populate builds a key of the layout inputs; on a mismatch Rebuild decodes the text, picks a
 * size, breaks lines and fills cache_ with quads in pixels relative to the box's lower-left
 * corner. Populate then copies the quads out with the position, colour and clip of this draw. The
 * preferred-size methods overwrite codepoints_ and lines_ too, but not the cached quads.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/RectTransform.h"

namespace bf {

namespace {
constexpr float kStrikeHeight = 0.3f;      // em above the baseline
constexpr float kUnderlineDepth = 0.1f;    // em below the baseline
constexpr float kLineThickness = 0.065f;   // em
}  // namespace

Font* Text::ResolveFont() {
  if (font) return font.get();
  auto f = Font::Default(fontStyle);
  return f.get();
}

// Fills lines_ with half-open ranges into codepoints_, which has to be decoded first. A space or
// newline that ends a line belongs to neither side. At least one line results, even for empty
// text.
void Text::BreakLines(Font& f, float size, float width, bool wrap) {
  lines_.clear();
  size_t begin = 0;
  float x = 0;
  size_t lastSpace = SIZE_MAX;
  float widthAtSpace = 0;
  // Trailing spaces do not count, so they cannot push centred or right-aligned text off its place.
  auto trimmed = [&](size_t b, size_t e) {
    float w = 0;
    while (e > b && codepoints_[e - 1] == ' ') --e;
    for (size_t i = b; i < e; ++i) w += f.Advance(codepoints_[i], size);
    return w;
  };
  for (size_t i = 0; i < codepoints_.size(); ++i) {
    const uint32_t cp = codepoints_[i];
    if (cp == '\n') {
      lines_.push_back({begin, i, trimmed(begin, i)});
      begin = i + 1;
      x = 0;
      lastSpace = SIZE_MAX;
      continue;
    }
    const float adv = f.Advance(cp, size);
    // A space does not trigger a break, so spaces may hang past the edge, and i > begin gives each
    // wrapped line at least one character in a narrow box.
    if (wrap && cp != ' ' && x + adv > width + 1e-3f && i > begin) {
      if (lastSpace != SIZE_MAX && lastSpace > begin) {
        lines_.push_back({begin, lastSpace, trimmed(begin, lastSpace)});
        begin = lastSpace + 1;
        // Carries over what was already measured after the space. With advances of 10 and width
        // 45, "aa bb" breaks at the last b: x is 40 and widthAtSpace 30, so the new line starts
        // with 10.
        x -= widthAtSpace;
      } else {
        // One word wider than the box: break it between letters.
        lines_.push_back({begin, i, trimmed(begin, i)});
        begin = i;
        x = 0;
      }
      lastSpace = SIZE_MAX;
    }
    if (cp == ' ') {
      lastSpace = i;
      widthAtSpace = x + adv;
    }
    x += adv;
  }
  lines_.push_back({begin, codepoints_.size(), trimmed(begin, codepoints_.size())});
}

float Text::BlockHeight(Font& f, float size) const {
  if (lines_.empty()) return 0;
  return static_cast<float>(lines_.size() - 1) * f.LineHeight(size) * lineSpacing + f.Ascent(size) - f.Descent(size);
}

float Text::preferredWidth() {
  Font* f = ResolveFont();
  if (!f) return 0;
  codepoints_.clear();
  DecodeUtf8(text, codepoints_);
  BreakLines(*f, static_cast<float>(fontSize), 0, false);
  float w = 0;
  for (const Line& l : lines_) w = std::max(w, l.width);
  return w;
}

float Text::preferredHeight() {
  Font* f = ResolveFont();
  if (!f) return 0;
  codepoints_.clear();
  DecodeUtf8(text, codepoints_);
  const RectTransform* rt = rectTransform();
  BreakLines(*f, static_cast<float>(fontSize), rt ? rt->rect().width : 0,
             horizontalOverflow == HorizontalWrapMode::Wrap && rt);
  return BlockHeight(*f, static_cast<float>(fontSize));
}

void Text::Rebuild(Font& f, const GraphicDraw& d) {
  cache_.quads.clear();
  cache_.caret = {};
  codepoints_.clear();
  DecodeUtf8(text, codepoints_);
  const float scale = d.scale > 0 ? d.scale : 1.0f;
  const float boxW = d.screen.width / scale, boxH = d.screen.height / scale;
  const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;

  float size = static_cast<float>(std::max(0, fontSize));
  if (resizeTextForBestFit) {
    // The largest whole size in range whose text fits the box.
    int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize)), hi = std::max(lo, resizeTextMaxSize);
    // Binary search: 10 to 40 tries 25, then 33 if that fits or 17 if not. If no size fits, the
    // smallest stays.
    int best = lo;
    while (lo <= hi) {
      const int mid = (lo + hi) / 2;
      BreakLines(f, static_cast<float>(mid), boxW, wrap);
      bool fits = BlockHeight(f, static_cast<float>(mid)) <= boxH + 1e-3f;
      for (const Line& l : lines_) fits = fits && l.width <= boxW + 1e-3f;
      if (fits) {
        best = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    size = static_cast<float>(best);
  }
  cache_.sizeUsed = static_cast<int>(size);
  // Broken again, since the search leaves lines_ at the last size tried, which may not be the
  // chosen one.
  BreakLines(f, size, boxW, wrap);
  const float lineAdvance = f.LineHeight(size) * lineSpacing;
  if (verticalOverflow == VerticalWrapMode::Truncate) {
    // Whole lines only; the first line stays so a slightly short box still shows something.
    size_t keep = 1;
    // The test measures keep + 1 lines: with an advance and a line height of 20 in a box of 50, 40
    // fits and 60 does not, so two stay.
    while (keep < lines_.size() &&
           static_cast<float>(keep) * lineAdvance + f.Ascent(size) - f.Descent(size) <= boxH + 1e-3f)
      ++keep;
    lines_.resize(std::min(keep, lines_.size()));
  }
  cache_.lines = static_cast<int>(lines_.size());
  if (size <= 0) return;

  const float blockH = BlockHeight(f, size);
  const float ay = AnchorY(alignment), ax = AnchorX(alignment);
  // y runs up from the bottom. Centred, a block of 40 in a box of 100 has its top at 100 - 60 *
  // 0.5 = 70.
  const float blockTop = boxH - (boxH - blockH) * (1.0f - ay);
  const int px = std::max(1, static_cast<int>(std::lround(size * scale)));
  const int rasterPx = std::min(px, Font::kMaxPixelSize);
  const float k = static_cast<float>(px) / static_cast<float>(rasterPx);  // > 1 only past the atlas limit
  const bool strike = HasStyle(fontStyle, FontStyle::Strikethrough);
  const bool underline = HasStyle(fontStyle, FontStyle::Underline);
  const float thickness = std::max(1.0f, std::round(kLineThickness * size * scale));

  for (size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    // Each baseline is rounded from its exact position, so rounding does not add up down the
    // block.
    const float baseline = std::round((blockTop - f.Ascent(size) - static_cast<float>(li) * lineAdvance) * scale);
    const float startX = std::round((boxW - line.width) * ax * scale);
    float pen = startX;
    for (size_t i = line.begin; i < line.end; ++i) {
      if (static_cast<int>(i) == caretIndex_) cache_.caret = {pen, baseline + f.Descent(size) * scale, std::max(1.0f, scale), (f.Ascent(size) - f.Descent(size)) * scale};
      const Font::Glyph& g = f.GetGlyph(codepoints_[i], rasterPx);
      if (!g.empty) {
        Quad2D q;
        // The pen is rounded for drawing but keeps its own fraction, so advances stay exact along
        // the line.
        q.rect = {std::round(pen) + g.box.x * k, baseline + g.box.y * k, g.box.width * k, g.box.height * k};
        q.texture = f.atlas();
        q.uv = g.uv;
        cache_.quads.push_back(q);
      }
      pen += f.Advance(codepoints_[i], size) * scale;
    }
    // A caret at a line's end is set here unless the next line begins at that same index, as after
    // a break inside a word: with [0, 5) and [5, 8), index 5 goes to the start of the second.
    if (caretIndex_ >= 0 && static_cast<size_t>(caretIndex_) == line.end &&
        (li + 1 == lines_.size() || lines_[li + 1].begin > line.end))
      cache_.caret = {pen, baseline + f.Descent(size) * scale, std::max(1.0f, scale), (f.Ascent(size) - f.Descent(size)) * scale};
    const float lineW = line.width * scale;
    if (strike && lineW > 0) {
      Quad2D q;
      q.rect = {startX, baseline + std::round(kStrikeHeight * size * scale), lineW, thickness};
      cache_.quads.push_back(q);
    }
    if (underline && lineW > 0) {
      Quad2D q;
      q.rect = {startX, baseline - std::round(kUnderlineDepth * size * scale) - thickness, lineW, thickness};
      cache_.quads.push_back(q);
    }
  }
  if (caretIndex_ >= 0 && cache_.caret.height == 0) {
    // Empty text: the caret sits where the first glyph would.
    const float baseline = std::round((blockTop - f.Ascent(size)) * scale);
    cache_.caret = {std::round(boxW * ax * scale), baseline + f.Descent(size) * scale, std::max(1.0f, scale),
                    (f.Ascent(size) - f.Descent(size)) * scale};
  }
}

void Text::Populate(DrawList2D& out, const GraphicDraw& d) {
  Font* f = ResolveFont();
  if (!f) return;
  // The key has to hold the inputs Rebuild reads besides the text. Position, alpha and clip are
  // left out because they are applied to copies below, so moving or fading text reuses the quads.
  Key key;
  key.font = f;
  key.generation = f->generation();
  key.fontSize = fontSize;
  key.minSize = resizeTextMinSize;
  key.maxSize = resizeTextMaxSize;
  key.caret = caretIndex_;
  key.style = fontStyle;
  key.alignment = alignment;
  key.lineSpacing = lineSpacing;
  key.width = d.screen.width;
  key.height = d.screen.height;
  key.scale = d.scale;
  key.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  key.truncate = verticalOverflow == VerticalWrapMode::Truncate;
  key.bestFit = resizeTextForBestFit;
  if (!(key == cache_.key) || cache_.text != text) {
    cache_.key = key;
    cache_.text = text;
    Rebuild(*f, d);
    // A full atlas was cleared while this text rasterised: its first glyphs are gone, lay it out again.
    if (f->generation() != key.generation) Rebuild(*f, d);
    // The number from before the rebuild would force a new layout on the next draw.
    cache_.key.generation = f->generation();
  }
  const Color c = drawColor(d.alpha);
  const float ox = std::round(d.screen.x), oy = std::round(d.screen.y);
  for (size_t i = 0; i < cache_.quads.size(); ++i) {
    Quad2D q = cache_.quads[i];
    q.rect.x += ox;
    q.rect.y += oy;
    q.color = c;
    q.clip = d.clip;
    out.quads.push_back(q);
  }
  // Blinking adds or drops this one quad, so caretVisible_ needs no place in the key.
  if (caretIndex_ >= 0 && caretVisible_) {
    Quad2D q;
    q.rect = {cache_.caret.x + ox, cache_.caret.y + oy, cache_.caret.width, cache_.caret.height};
    q.color = c;
    q.clip = d.clip;
    out.quads.push_back(q);
  }
}

}  // namespace bf
