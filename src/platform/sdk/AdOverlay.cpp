/*
 * Turns the advert state held by an SdkRuntime into quads appended back to front, and tests clicks
 * against the same geometry. DrawAdOverlay lays down the banner strips, then the full-screen card,
 * then the toast, so later pieces cover earlier ones; ClickAdOverlay asks in the opposite order,
 * card before banners. No layout is stored: both paths recompute their rectangles from the screen
 * size through BannerRect, VideoBannerRect and CloseButtonRect, so a change to one of those moves
 * the picture and its hit area together. The small shape and text helpers in the anonymous
 * namespace do the painting, with y growing upwards.
 */
#include "platform/sdk/AdOverlay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Font.h"
#include "platform/ui/PointerEventData.h"

namespace bf {

namespace {

const Color kForest = Color::FromBytes(22, 64, 58);
const Color kForestLight = Color::FromBytes(34, 92, 80);
const Color kAmber = Color::FromBytes(240, 176, 48);
const Color kAmberDark = Color::FromBytes(196, 128, 24);
const Color kInk = Color::FromBytes(24, 24, 28);
const Color kMint = Color::FromBytes(190, 228, 210);
const Color kBadge = Color::FromBytes(255, 214, 0);
const Color kDim{0, 0, 0, 0.82f};
const Color kClose{0.08f, 0.08f, 0.08f, 0.85f};
const Color kProgress = Color::FromBytes(120, 210, 96);
const Color kToast{0.1f, 0.1f, 0.1f, 0.92f};
const Color kSkyTop = Color::FromBytes(14, 20, 52);
const Color kSkyLow = Color::FromBytes(88, 58, 110);
const Color kMoon = Color::FromBytes(250, 238, 200);
const Color kRidgeFar = Color::FromBytes(40, 44, 84);
const Color kRidgeNear = Color::FromBytes(18, 26, 38);
const Color kWolf = Color::FromBytes(8, 10, 14);

// Linear blend over all of Color: t = 0 gives a, t = 1 gives b.
Color Mix(Color a, Color b, float t) { return a * (1 - t) + b * t; }

// x in 0 (left) .. 2 (right), y in 0 (bottom) .. 2 (top).
Rect Place(Vector2 size, int ax, int ay, Vector2 screen) {
  // 0 sits flush with the low edge, 1 is centred, anything else is flush with the high edge. A
  // 640x100 box on a 1280x720 screen with ax = 1, ay = 2 lands at (320, 620).
  const float x = ax == 0 ? 0 : ax == 1 ? (screen.x - size.x) / 2 : screen.x - size.x;
  const float y = ay == 0 ? 0 : ay == 1 ? (screen.y - size.y) / 2 : screen.y - size.y;
  return {x, y, size.x, size.y};
}

void Quad(DrawList2D& out, Rect r, Color c) {
  // Callers lean on this test: Peak can clip a strip to a negative width, and a progress bar at
  // zero has no width at all.
  if (r.width <= 0 || r.height <= 0) return;
  Quad2D q;
  q.rect = r;
  q.color = c;
  out.quads.push_back(q);
}

// Axis-aligned quads only: round shapes are horizontal strips.
void Disc(DrawList2D& out, Vector2 c, float radius, Color color) {
  // About one strip per pixel of radius, within 4 to 48. A radius of 20 gives 20 strips, each 2
  // pixels high.
  const int rows = std::clamp(static_cast<int>(radius), 4, 48);
  const float h = 2 * radius / static_cast<float>(rows);
  for (int i = 0; i < rows; ++i) {
    const float y = -radius + (static_cast<float>(i) + 0.5f) * h;
    // The half-width is taken at the strip's middle: for radius 20 the lowest strip has y = -19
    // and half = sqrt(400 - 361), about 6.2. The max keeps rounding from handing sqrt a negative
    // number.
    const float half = std::sqrt(std::max(0.0f, radius * radius - y * y));
    // The extra half pixel makes neighbouring strips overlap, so no background line shows between
    // them.
    Quad(out, {c.x - half, c.y + y - h / 2, 2 * half, h + 0.5f}, color);
  }
}

// A triangle standing on [x0, x1] at `base`, its tip at (tipX, tip), cut to [lo, hi] across.
void Peak(DrawList2D& out, float x0, float x1, float base, float tipX, float tip, Color color,
          float lo = -1e9f, float hi = 1e9f) {
  // Strips follow the height in pixels, within 4 to 40; the lower bound also keeps the division
  // below from meeting zero.
  const int rows = std::clamp(static_cast<int>(tip - base), 4, 40);
  const float h = (tip - base) / static_cast<float>(rows);
  for (int i = 0; i < rows; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(rows);
    // Both edges slide towards tipX as t rises. With x0 = 0, x1 = 100, tipX = 40 and t = 0.5 the
    // strip runs from 20 to 70, half the base. Where the cut to [lo, hi] leaves r below l, Quad
    // drops the strip.
    const float l = std::max(lo, x0 + (tipX - x0) * t), r = std::min(hi, x1 + (tipX - x1) * t);
    Quad(out, {l, base + static_cast<float>(i) * h, r - l, h + 0.5f}, color);
  }
}

void Button(DrawList2D& out, Rect r, std::string_view label, float px, Color fill, Color text) {
  // Drawn first and 8% of the height lower, so the face painted next leaves just its bottom edge
  // visible.
  Quad(out, {r.x, r.y - r.height * 0.08f, r.width, r.height}, kAmberDark);  // a lip under it
  Quad(out, r, fill);
  const float w = AdTextWidth(label, px, true);
  // Centres the label by taking 0.72 of the pixel size as the height of its letters: in a button
  // 50 high with px = 20 the baseline sits (50 - 14.4) / 2 = 17.8 above the bottom.
  DrawAdText(out, label, px, {r.x + (r.width - w) / 2, r.y + (r.height - px * 0.72f) / 2}, text, true);
}

// topLeft is the upper corner and the badge hangs down from it, hence the subtractions of h. Its
// width follows the label, so the test wording makes a wider badge.
void Badge(DrawList2D& out, Vector2 topLeft, float px, bool test) {
  const std::string_view label = test ? "Test Ad" : "Ad";
  const float w = AdTextWidth(label, px, true) + px * 0.6f, h = px * 1.3f;
  Quad(out, {topLeft.x, topLeft.y - h, w, h}, kBadge);
  DrawAdText(out, label, px, {topLeft.x + px * 0.3f, topLeft.y - h + px * 0.3f}, kInk, true);
}

// A night ridge with the moon and a howling wolf on the nearest crag: the game's key art, in quads.
void KeyArt(DrawList2D& out, Rect a) {
  // Bands are laid from the top down. Dividing by bands - 1 lets t reach exactly 1 on the last
  // one, so the sky ends in the full kSkyLow at the bottom.
  const int bands = 12;
  for (int i = 0; i < bands; ++i) {
    const float t = static_cast<float>(i) / (bands - 1);
    Quad(out, {a.x, a.y + a.height * (1 - static_cast<float>(i + 1) / bands), a.width, a.height / bands + 0.5f},
         Mix(kSkyTop, kSkyLow, t));
  }
  // Stars from a fixed hash, so the picture is the same every frame.
  for (uint32_t i = 1; i <= 40; ++i) {
    // The product wraps modulo 2^32, which is well defined for unsigned values. Separate digit
    // groups give the two coordinates: i = 1 yields 2654435761, so sx = 0.761 and sy = 0.435.
    // Higher stars are also brighter, since sy feeds the alpha too.
    const uint32_t h = i * 2654435761u;
    const float sx = static_cast<float>(h % 1000) / 1000.0f, sy = static_cast<float>((h / 1000) % 1000) / 1000.0f;
    const float s = std::max(1.0f, a.height * 0.008f);
    Quad(out, {a.x + sx * a.width, a.y + a.height * (0.45f + 0.52f * sy), s, s}, {1, 1, 1, 0.4f + 0.5f * sy});
  }
  // The ridges start or end outside the picture, for example 10% left of it, and these limits trim
  // them to its edges.
  const float lo = a.x, hi = a.x + a.width;
  Disc(out, {a.x + a.width * 0.74f, a.y + a.height * 0.64f}, a.height * 0.2f, kMoon);
  Peak(out, a.x - a.width * 0.1f, a.x + a.width * 0.55f, a.y, a.x + a.width * 0.2f, a.y + a.height * 0.55f, kRidgeFar,
       lo, hi);
  Peak(out, a.x + a.width * 0.3f, a.x + a.width * 1.1f, a.y, a.x + a.width * 0.5f, a.y + a.height * 0.45f, kRidgeFar,
       lo, hi);
  Peak(out, a.x + a.width * 0.45f, a.x + a.width * 1.2f, a.y, a.x + a.width * 0.72f, a.y + a.height * 0.4f,
       kRidgeNear, lo, hi);
  Quad(out, {a.x, a.y, a.width, a.height * 0.08f}, kRidgeNear);

  // The wolf sits on the crag's tip and howls at the moon.
  const float u = a.height * 0.03f;
  // 0.72 and 0.4 repeat the tip of the near ridge above; move that peak and these must move with
  // it. Subtracting u sinks the feet slightly into the rock. The wolf's pieces get no lo and hi,
  // so its offsets have to stay small enough to remain inside the picture.
  const float wx = a.x + a.width * 0.72f, wy = a.y + a.height * 0.4f - u;
  Disc(out, {wx - 1.6f * u, wy + 2.0f * u}, 2.2f * u, kWolf);                                  // haunch
  Peak(out, wx - 3.2f * u, wx + 2.6f * u, wy, wx + 1.4f * u, wy + 8.2f * u, kWolf);            // chest
  Quad(out, {wx + 0.9f * u, wy - 0.2f * u, 1.1f * u, 4.0f * u}, kWolf);                        // forelegs
  Disc(out, {wx + 1.9f * u, wy + 8.4f * u}, 1.35f * u, kWolf);                                 // head
  for (int i = 0; i < 4; ++i)                                                                 // muzzle, raised
    Quad(out, {wx + (2.4f + 0.55f * static_cast<float>(i)) * u, wy + (8.4f + 0.6f * static_cast<float>(i)) * u,
               1.3f * u, 0.95f * u},
         kWolf);
  Peak(out, wx + 0.7f * u, wx + 2.0f * u, wy + 9.0f * u, wx + 1.0f * u, wy + 11.2f * u, kWolf);  // ear
  Disc(out, {wx - 4.2f * u, wy + 0.7f * u}, 1.0f * u, kWolf);                                  // tail
  Disc(out, {wx - 5.6f * u, wy + 1.0f * u}, 0.85f * u, kWolf);
}

// A house banner: icon, title and line, and a call to action.
void Strip(DrawList2D& out, Rect r, bool test) {
  Quad(out, r, kForest);
  Quad(out, {r.x, r.y + r.height * 0.5f, r.width, r.height * 0.5f}, kForestLight);
  Quad(out, {r.x, r.y, r.width, r.height * 0.08f}, kAmber);
  // Compares shape, not pixels: 300x250 is tall since 250 > 150, while 320x50 is not since 50 <
  // 160.
  const bool tall = r.height > r.width * 0.5f;  // the medium rectangle
  if (tall) {
    const Rect art{r.x + r.width * 0.04f, r.y + r.height * 0.42f, r.width * 0.92f, r.height * 0.52f};
    KeyArt(out, art);
    const float px = r.height * 0.09f;
    DrawAdText(out, "Brakenfell", px, {r.x + r.width * 0.06f, r.y + r.height * 0.29f}, {1, 1, 1, 1}, true);
    DrawAdText(out, "Hunt the wild as a wolf", px * 0.6f, {r.x + r.width * 0.06f, r.y + r.height * 0.2f}, kMint);
    Button(out, {r.x + r.width * 0.62f, r.y + r.height * 0.14f, r.width * 0.32f, r.height * 0.18f}, "PLAY", px * 0.8f,
           kAmber, kInk);
    Badge(out, {r.x + r.width * 0.04f, r.y + r.height * 0.94f}, r.height * 0.05f, test);
    return;
  }
  // From here each size is a fraction of the height; the width decides only where the button goes
  // and whether the second line fits.
  const float h = r.height;
  const Rect icon{r.x + h * 0.3f, r.y + h * 0.16f, h * 0.7f, h * 0.7f};
  KeyArt(out, icon);
  const float textX = icon.x + icon.width + h * 0.2f;
  // At least 1.6 heights wide, more if the label with its padding needs it.
  const float ctaW = std::max(h * 1.6f, AdTextWidth("PLAY FREE", h * 0.26f, true) + h * 0.5f);
  const Rect cta{r.x + r.width - ctaW - h * 0.18f, r.y + h * 0.22f, ctaW, h * 0.56f};
  const float titleW = AdTextWidth("Brakenfell", h * 0.34f, true);
  DrawAdText(out, "Brakenfell", h * 0.34f, {textX, r.y + h * 0.52f}, {1, 1, 1, 1}, true);
  const std::string_view line = "Hunt the wild as a wolf";
  // The second line is left out when it or the title would come within 0.1 h of the button. For
  // r.x = 0, h = 100, width 640 and ctaW = 160, textX is 120 and cta.x is 462, so the longer text
  // must measure under 332 pixels.
  if (textX + std::max(titleW, AdTextWidth(line, h * 0.22f)) < cta.x - h * 0.1f)
    DrawAdText(out, line, h * 0.22f, {textX, r.y + h * 0.2f}, kMint);
  Button(out, cta, "PLAY FREE", h * 0.26f, kAmber, kInk);
  Badge(out, {r.x, r.y + r.height}, h * 0.18f, test);
}

// The views own nothing. FullScreenTexts hands them on after its own CardCopy is gone, so CopyFor
// must keep returning string literals and not text built at run time.
struct CardCopy {
  std::string_view title, line, cta;
  Color panel;
};

CardCopy CopyFor(FullScreenAd::Kind k) {
  switch (k) {
    case FullScreenAd::Kind::Interstitial:
      return {"BRAKENFELL", "Become the wolf. Rule the wild.", "PLAY NOW", Color::FromBytes(22, 64, 58)};
    case FullScreenAd::Kind::Rewarded:
      return {"BRAKENFELL", "Watch to the end to earn your reward", "KEEP WATCHING", Color::FromBytes(92, 52, 18)};
    case FullScreenAd::Kind::AppOpen:
      return {"Welcome back", "Your pack is waiting in Brakenfell.", "CONTINUE", Color::FromBytes(34, 38, 86)};
    case FullScreenAd::Kind::Video:
      return {"BRAKENFELL", "The hunt goes on: new missions and skins", "PLAY NOW", Color::FromBytes(74, 28, 62)};
  }
  // Reached only by a value outside the enumerators; a new Kind needs its own case above.
  return {"BRAKENFELL", "", "PLAY NOW", kForest};
}

// Climbs from the object that was hit through its parents, so a label inside a button counts as
// the button. Disabled components are skipped, an inactive object on the way ends the search with
// false, and a null start gives false as well.
bool TakesPresses(GameObject* g) {
  for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    if (!o->activeInHierarchy()) return false;
    for (auto& c : o->components()) {
      Component* k = c.get();
      if (!k->isActiveAndEnabled()) continue;
      if (dynamic_cast<IPointerClickHandler*>(k) || dynamic_cast<IPointerDownHandler*>(k) || dynamic_cast<IDragHandler*>(k))
        return true;
    }
  }
  return false;
}

void Card(const SdkRuntime& rt, const FullScreenAd& ad, Vector2 screen, DrawList2D& out) {
  Quad(out, {0, 0, screen.x, screen.y}, kDim);
  const Rect card = FullScreenCardRect(screen);
  // Wording comes from FullScreenTexts because a rewarded advert's line and call to action change
  // once it has run its length; just the panel colour is taken straight from CopyFor.
  const AdCardTexts texts = FullScreenTexts(ad, rt.clock() - ad.shownAt);
  const CardCopy copy{texts.title, texts.line, texts.cta, CopyFor(ad.kind).panel};
  Quad(out, card, copy.panel);
  const Rect art{card.x, card.y + card.height * 0.4f, card.width, card.height * 0.6f};
  KeyArt(out, art);

  const float px = card.height * 0.1f;
  const float left = card.x + card.width * 0.05f;
  DrawAdText(out, copy.title, px, {left, card.y + card.height * 0.24f}, {1, 1, 1, 1}, true);
  DrawAdText(out, copy.line, px * 0.42f, {left, card.y + card.height * 0.14f}, kMint);
  if (ad.kind == FullScreenAd::Kind::Interstitial)
    DrawAdText(out, "11 species to hunt  \xC2\xB7  2 modes  \xC2\xB7  day, night and storms", px * 0.32f,
               {left, card.y + card.height * 0.07f}, {1, 1, 1, 0.7f});
  // The button's right edge stays at 95% of the card, so a longer label extends it to the left.
  const float ctaW = std::max(card.width * 0.26f, AdTextWidth(copy.cta, px * 0.4f, true) + px);
  Button(out, {card.x + card.width * 0.95f - ctaW, card.y + card.height * 0.11f, ctaW, card.height * 0.15f}, copy.cta,
         px * 0.4f, kAmber, kInk);
  Badge(out, {card.x, card.y + card.height}, px * 0.32f, ad.test);

  const double shown = rt.clock() - ad.shownAt;
  const bool timed = ad.kind == FullScreenAd::Kind::Rewarded || ad.kind == FullScreenAd::Kind::Video;
  // The length test also guards the division below. With length 30 and shown 12 the bar is 0.4
  // full, and the clamp holds it at full width after the end.
  if (timed && ad.length > 0) {
    const float done = Mathf::Clamp01(static_cast<float>(shown / ad.length));
    const float barH = std::max(3.0f, 5 * AdDpScale(screen));
    Quad(out, {card.x, card.y, card.width, barH}, {0, 0, 0, 0.5f});
    Quad(out, {card.x, card.y, card.width * done, barH}, kProgress);
    // FullScreenTexts fills this for rewarded adverts alone, so a video gets the bar without the
    // text.
    if (!texts.progress.empty())
      DrawAdText(out, texts.progress, px * 0.34f, {card.x + card.width * 0.05f, card.y + card.height * 0.9f}, {1, 1, 1, 1},
                 true);
  }

  const Rect close = CloseButtonRect(screen);
  // ClickAdOverlay uses the same condition and rectangle, so the mark appears exactly while a
  // click there closes the advert. Change both together.
  if (rt.FullScreenClosable()) {
    Disc(out, close.center(), close.width / 2, kClose);
    const std::string_view mark = ad.kind == FullScreenAd::Kind::Video ? ">>" : "X";
    const float mpx = close.height * 0.55f;
    const float w = AdTextWidth(mark, mpx, true);
    DrawAdText(out, mark, mpx, {close.x + (close.width - w) / 2, close.y + (close.height - mpx * 0.72f) / 2},
               {1, 1, 1, 1}, true);
  } else {
    // Rounded up so the count doesn't show 0 while time remains: closableAfter 5 and shown 1.2
    // leave 3.8 and read 4.
    const int wait = static_cast<int>(std::ceil(std::max(0.0, ad.closableAfter - shown)));
    const std::string note = fmt::format("{} in {}", ad.kind == FullScreenAd::Kind::Video ? "Skip" : "Close", wait);
    const float npx = close.height * 0.42f;
    const float w = AdTextWidth(note, npx, true) + npx;
    // Shares the close button's right edge and grows leftwards with the note, so it stays on
    // screen.
    const Rect pill{close.x + close.width - w, close.y + close.height * 0.15f, w, close.height * 0.7f};
    Quad(out, pill, kClose);
    DrawAdText(out, note, npx, {pill.x + npx / 2, pill.y + (pill.height - npx * 0.72f) / 2}, {1, 1, 1, 1}, true);
  }
}

}  // namespace

// Sums the advances without drawing, for centring and fitting. Style and rounding have to match
// DrawAdText or centred labels drift; a missing font measures 0.
float AdTextWidth(std::string_view text, float pixelSize, bool bold) {
  auto font = Font::Default(bold ? FontStyle::Bold : FontStyle::Normal);
  if (!font) return 0;
  std::vector<uint32_t> cps;
  DecodeUtf8(text, cps);
  // The same whole pixel size that drawing uses.
  const float px = static_cast<float>(std::max(1L, std::lround(pixelSize)));
  float w = 0;
  for (uint32_t c : cps) w += font->Advance(c, px);
  return w;
}

float DrawAdText(DrawList2D& out, std::string_view text, float pixelSize, Vector2 at, Color color, bool bold) {
  auto font = Font::Default(bold ? FontStyle::Bold : FontStyle::Normal);
  if (!font || pixelSize < 1) return 0;
  std::vector<uint32_t> cps;
  DecodeUtf8(text, cps);
  const int px = std::max(1, static_cast<int>(std::lround(pixelSize)));
  // Glyphs are rasterised at kMaxPixelSize at most, and k stretches their boxes for larger text:
  // at twice the cap raster is the cap and k is 2. Advances use the full px, so they need no
  // scaling.
  const int raster = std::min(px, Font::kMaxPixelSize);
  const float k = static_cast<float>(px) / static_cast<float>(raster);
  float pen = std::round(at.x);
  const float baseline = std::round(at.y);
  for (uint32_t c : cps) {
    const Font::Glyph& g = font->GetGlyph(c, raster);
    // A glyph with nothing to show, such as a space, adds no quad but still moves the pen below.
    if (!g.empty) {
      Quad2D q;
      q.rect = {std::round(pen) + g.box.x * k, baseline + g.box.y * k, g.box.width * k, g.box.height * k};
      q.texture = font->atlas();
      q.uv = g.uv;
      q.color = color;
      out.quads.push_back(q);
    }
    pen += font->Advance(c, static_cast<float>(px));
  }
  return pen - at.x;
}

// A 1080 pixel high screen gives 3; at 360 pixels or fewer it stays 1, so adverts don't shrink
// below one pixel per dp.
float AdDpScale(Vector2 screen) { return std::max(1.0f, screen.y / 360.0f); }

// Works in dp and converts at the end. A full-width adaptive banner on 1920x1080 has s = 3 and w =
// 640, so h = 64 and the result is 1920x192 pixels.
Rect BannerRect(AdSize size, AdPosition position, Vector2 screen) {
  const float s = AdDpScale(screen);
  float w = size.width == AdSize::FullWidth ? screen.x / s : static_cast<float>(size.width);
  float h = static_cast<float>(size.height);
  if (size.type == AdSize::Type::AnchoredAdaptive) h = Mathf::Clamp(std::round(w / 10.0f), 50.0f, 90.0f);
  // Capped to the screen for tall, narrow windows: on 720x1280 a 320 dp banner would be about 1138
  // pixels wide and is cut to 720.
  const Vector2 px{std::min(w * s, screen.x), std::min(h * s, screen.y)};
  switch (position) {
    case AdPosition::Top: return Place(px, 1, 2, screen);
    case AdPosition::Bottom: return Place(px, 1, 0, screen);
    case AdPosition::TopLeft: return Place(px, 0, 2, screen);
    case AdPosition::TopRight: return Place(px, 2, 2, screen);
    case AdPosition::BottomLeft: return Place(px, 0, 0, screen);
    case AdPosition::BottomRight: return Place(px, 2, 0, screen);
    case AdPosition::Center: return Place(px, 1, 1, screen);
  }
  return Place(px, 1, 2, screen);
}

// Always 320x50 dp before the cap, which is 960x150 pixels on a 1080 high screen. An unlisted
// position falls to the bottom centre, whereas BannerRect falls to the top centre.
Rect VideoBannerRect(OrlinBannerPosition position, Vector2 screen) {
  const float s = AdDpScale(screen);
  const Vector2 px{std::min(320 * s, screen.x), std::min(50 * s, screen.y)};
  switch (position) {
    case OrlinBannerPosition::TOP_LEFT: return Place(px, 0, 2, screen);
    case OrlinBannerPosition::TOP_CENTER: return Place(px, 1, 2, screen);
    case OrlinBannerPosition::TOP_RIGHT: return Place(px, 2, 2, screen);
    case OrlinBannerPosition::BOTTOM_LEFT: return Place(px, 0, 0, screen);
    case OrlinBannerPosition::BOTTOM_CENTER: return Place(px, 1, 0, screen);
    case OrlinBannerPosition::BOTTOM_RIGHT: return Place(px, 2, 0, screen);
    case OrlinBannerPosition::CENTER: return Place(px, 1, 1, screen);
  }
  return Place(px, 1, 0, screen);
}

// The top margin is 10% of the height against 6% below, to leave room for CloseButtonRect. On
// 1920x1080 the card ends at y = 972 and the button starts at 978.
Rect FullScreenCardRect(Vector2 screen) { return {screen.x * 0.08f, screen.y * 0.06f, screen.x * 0.84f, screen.y * 0.84f}; }

Rect CloseButtonRect(Vector2 screen) {
  const float side = 28 * AdDpScale(screen);
  const float margin = 6 * AdDpScale(screen);
  return {screen.x - side - margin, screen.y - side - margin, side, side};
}

// Probes a grid of 13 by 7 points, one pixel inside the edges, instead of intersecting widget
// rectangles, so what the event system finds under each point decides. Without an event system or
// with an empty rectangle the answer is false.
bool BannerCoversAButton(Rect r, Vector2 screen) {
  EventSystem* ui = EventSystem::current();
  if (!ui || r.width <= 0 || r.height <= 0) return false;
  // Half a pixel of tolerance absorbs float rounding in a rectangle that was placed flush with the
  // top.
  if (r.y + r.height >= screen.y - 0.5f) return false;  // the top strip, kept free by the layout
  constexpr int kAcross = 12, kUp = 6;
  for (int j = 0; j <= kUp; ++j)
    for (int i = 0; i <= kAcross; ++i) {
      const Vector2 at{r.x + 1 + (r.width - 2) * i / kAcross, r.y + 1 + (r.height - 2) * j / kUp};
      if (TakesPresses(ui->RaycastTop(at))) return true;
    }
  return false;
}

AdCardTexts FullScreenTexts(const FullScreenAd& ad, double shown) {
  const CardCopy copy = CopyFor(ad.kind);
  AdCardTexts t{copy.title, copy.line, copy.cta, {}};
  if (ad.kind == FullScreenAd::Kind::Rewarded) {
    // Rounded up, so length 30 at 27.4 seconds reads 3. Zero is reached only when the full length
    // has passed, and that switches all the wording below.
    const int left_s = static_cast<int>(std::ceil(std::max(0.0, ad.length - shown)));
    if (left_s > 0) {
      t.progress = fmt::format("Reward in {} s", left_s);
    } else {
      // Watched to the end: nothing more to watch.
      t.line = "Your reward is earned. Close the advert to collect it.";
      t.cta = "REWARD EARNED";
      t.progress = "Reward earned";
    }
  }
  return t;
}

void DrawAdOverlay(const SdkRuntime& rt, Vector2 screen, DrawList2D& out) {
  if (auto b = rt.BannerOnScreen(screen))
    Strip(out, BannerRect(b->size(), b->position(), screen), TestAdUnits::IsTestUnit(b->adUnitId()));
  if (rt.VideoBannerOnScreen(screen)) Strip(out, VideoBannerRect(rt.video.bannerPosition, screen), rt.video.testMode);

  if (const auto& ad = rt.fullScreen()) Card(rt, *ad, screen, out);

  // Drawn last so it stays readable over a full-screen card. ClickAdOverlay never looks at it, so
  // a toast takes no clicks.
  if (const auto& toast = rt.toast()) {
    const float s = AdDpScale(screen);
    const float px = 13 * s;
    // The wider of the two lines plus 12 dp of padding per side, capped to leave 8 dp at each
    // screen edge. With s = 3 and a widest line of 500 pixels the box is 572 wide.
    const float w = std::min(screen.x - 16 * s, std::max(AdTextWidth(toast->text, px), AdTextWidth(toast->title, px, true)) + 24 * s);
    const Rect box{(screen.x - w) / 2, 24 * s, w, 48 * s};
    Quad(out, box, kToast);
    DrawAdText(out, toast->title, px, {box.x + 12 * s, box.y + 28 * s}, {1, 1, 1, 1}, true);
    DrawAdText(out, toast->text, px, {box.x + 12 * s, box.y + 10 * s}, kMint);
  }
}

// A full-screen advert is tested first and ends the call, so banners underneath can't react. A
// point outside the card, or on the countdown before closing is allowed, counts as a click on the
// advert.
bool ClickAdOverlay(SdkRuntime& rt, Vector2 screen, Vector2 point) {
  if (rt.fullScreen()) {
    if (rt.FullScreenClosable() && CloseButtonRect(screen).Contains(point))
      rt.CloseFullScreen();
    else
      rt.ClickFullScreen();
    return true;
  }
  // A banner just consumes the click: true is returned and nothing else is triggered.
  if (auto b = rt.BannerOnScreen(screen); b && BannerRect(b->size(), b->position(), screen).Contains(point)) return true;
  return rt.VideoBannerOnScreen(screen) && VideoBannerRect(rt.video.bannerPosition, screen).Contains(point);
}

}  // namespace bf
