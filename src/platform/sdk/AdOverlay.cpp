#include "platform/sdk/AdOverlay.h"

#include "platform/sdk/SdkRuntime.h"

namespace bf {

namespace {

const Color kBanner = Color::FromBytes(30, 86, 80);
const Color kStripe = Color::FromBytes(236, 186, 60);
const Color kTestMark = Color::FromBytes(255, 235, 4);
const Color kDim{0, 0, 0, 0.85f};
const Color kClose = Color::FromBytes(70, 70, 70);
const Color kProgress = Color::FromBytes(120, 200, 90);
const Color kToast{0.1f, 0.1f, 0.1f, 0.9f};

Color CardColor(FullScreenAd::Kind k) {
  switch (k) {
    case FullScreenAd::Kind::Interstitial: return Color::FromBytes(40, 110, 160);
    case FullScreenAd::Kind::Rewarded: return Color::FromBytes(150, 90, 30);
    case FullScreenAd::Kind::AppOpen: return Color::FromBytes(60, 60, 120);
    case FullScreenAd::Kind::Video: return Color::FromBytes(120, 40, 90);
  }
  return kBanner;
}

// x in 0 (left) .. 2 (right), y in 0 (bottom) .. 2 (top).
Rect Place(Vector2 size, int ax, int ay, Vector2 screen) {
  const float x = ax == 0 ? 0 : ax == 1 ? (screen.x - size.x) / 2 : screen.x - size.x;
  const float y = ay == 0 ? 0 : ay == 1 ? (screen.y - size.y) / 2 : screen.y - size.y;
  return {x, y, size.x, size.y};
}

void Quad(DrawList2D& out, Rect r, Color c) {
  Quad2D q;
  q.rect = r;
  q.color = c;
  out.quads.push_back(q);
}

void Strip(DrawList2D& out, Rect r, bool test) {
  Quad(out, r, kBanner);
  Quad(out, {r.x, r.y, r.width, r.height * 0.12f}, kStripe);
  if (test) Quad(out, {r.x, r.y + r.height * 0.75f, r.width * 0.15f, r.height * 0.25f}, kTestMark);
}

}  // namespace

float AdDpScale(Vector2 screen) { return std::max(1.0f, screen.y / 360.0f); }

Rect BannerRect(AdSize size, AdPosition position, Vector2 screen) {
  const float s = AdDpScale(screen);
  float w = size.width == AdSize::FullWidth ? screen.x / s : static_cast<float>(size.width);
  float h = static_cast<float>(size.height);
  if (size.type == AdSize::Type::AnchoredAdaptive) h = Mathf::Clamp(std::round(w / 10.0f), 50.0f, 90.0f);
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

Rect CloseButtonRect(Vector2 screen) {
  const float side = 32 * AdDpScale(screen);
  const float margin = 12 * AdDpScale(screen);
  return {screen.x - side - margin, screen.y - side - margin, side, side};
}

void DrawAdOverlay(const SdkRuntime& rt, Vector2 screen, DrawList2D& out) {
  for (const auto& b : rt.banners())
    if (b->visible()) Strip(out, BannerRect(b->size(), b->position(), screen), TestAdUnits::IsTestUnit(b->adUnitId()));
  if (rt.video.bannerVisible) Strip(out, VideoBannerRect(rt.video.bannerPosition, screen), rt.video.testMode);

  if (const auto& ad = rt.fullScreen()) {
    Quad(out, {0, 0, screen.x, screen.y}, kDim);
    const Rect card{screen.x * 0.1f, screen.y * 0.1f, screen.x * 0.8f, screen.y * 0.8f};
    Quad(out, card, CardColor(ad->kind));
    if (ad->test) Quad(out, {card.x, card.y + card.height - 24, 96, 24}, kTestMark);
    if (ad->length > 0 && (ad->kind == FullScreenAd::Kind::Rewarded || ad->kind == FullScreenAd::Kind::Video)) {
      const float done = Mathf::Clamp01(static_cast<float>((rt.clock() - ad->shownAt) / ad->length));
      Quad(out, {card.x, card.y, card.width * done, 8 * AdDpScale(screen)}, kProgress);
    }
    if (rt.FullScreenClosable()) Quad(out, CloseButtonRect(screen), kClose);
  }

  if (rt.toast()) {  // its text is drawn by the user interface, which has the fonts
    const float s = AdDpScale(screen);
    Quad(out, Place({std::min(screen.x, 420 * s), 48 * s}, 1, 0, screen), kToast);
  }
}

bool ClickAdOverlay(SdkRuntime& rt, Vector2 screen, Vector2 point) {
  if (rt.fullScreen()) {
    if (rt.FullScreenClosable() && CloseButtonRect(screen).Contains(point))
      rt.CloseFullScreen();
    else
      rt.ClickFullScreen();
    return true;
  }
  for (const auto& b : rt.banners())
    if (b->visible() && BannerRect(b->size(), b->position(), screen).Contains(point)) return true;
  return rt.video.bannerVisible && VideoBannerRect(rt.video.bannerPosition, screen).Contains(point);
}

}  // namespace bf
