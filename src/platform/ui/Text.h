// A text widget: a string drawn in a font size, colour, style (bold, italic, underline,
// strike-through) and alignment inside its rectangle, wrapped at the rectangle's width and
// optionally shrunk or grown to fit it (best fit). Sizes are in canvas units.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace bf {

class Text : public Graphic {
 public:
  enum class HorizontalWrapMode { Wrap, Overflow };
  enum class VerticalWrapMode { Truncate, Overflow };

  std::string text;
  std::shared_ptr<Font> font;  // null: DejaVu Sans in the weight and slant of `fontStyle`
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  // Canvas units: the widest line without wrapping, and the height of the text wrapped at the
  // current rectangle's width (as the layout pass last computed it).
  float preferredWidth();
  float preferredHeight();
  // From the last draw: the number of lines shown and the size best fit chose.
  int lineCount() const { return cache_.lines; }
  int fontSizeUsed() const { return cache_.sizeUsed; }

  // A caret before code point `index` (text fields use it); -1 hides it.
  void SetCaret(int index, bool visible) {
    caretIndex_ = index;
    caretVisible_ = visible;
  }

  void Populate(DrawList2D& out, const GraphicDraw& d) override;

 private:
  struct Line {
    size_t begin, end;  // code points
    float width;        // canvas units
  };
  Font* ResolveFont();
  // Splits codepoints_ into lines at `size` (canvas units) for a box `width` wide.
  void BreakLines(Font& f, float size, float width, bool wrap);
  float BlockHeight(Font& f, float size) const;
  void Rebuild(Font& f, const GraphicDraw& d);

  struct Key {
    const Font* font = nullptr;
    uint64_t generation = 0;
    int fontSize = 0, minSize = 0, maxSize = 0, caret = -1;
    FontStyle style = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 0, width = -1, height = -1, scale = 0;
    bool wrap = false, truncate = false, bestFit = false;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Cache {
    Key key;
    std::string text;
    std::vector<Quad2D> quads;  // relative to the rectangle's bottom-left, in pixels; colour unset
    Rect caret{};
    int lines = 0;
    int sizeUsed = 0;
  } cache_;
  std::vector<uint32_t> codepoints_;
  std::vector<Line> lines_;
  int caretIndex_ = -1;
  bool caretVisible_ = false;
};

}  // namespace bf
