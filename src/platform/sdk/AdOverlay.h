// Where adverts appear on screen and how they are drawn: banner strips, the full-screen card with its
// close button and progress bar, and the toast. The house network only serves adverts for the game
// itself, so every creative is a Brakenfell house advert. Draws into a DrawList2D; the renderer lays
// it over the game's own user interface.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/OrlinAds.h"

namespace bf {

class SdkRuntime;
struct FullScreenAd;

// Pixels per density-independent pixel: a landscape phone is 360 dp tall.
float AdDpScale(Vector2 screen);
// Rectangles in screen pixels, origin at the bottom left.
Rect BannerRect(AdSize size, AdPosition position, Vector2 screen);
Rect VideoBannerRect(OrlinBannerPosition position, Vector2 screen);
Rect FullScreenCardRect(Vector2 screen);
Rect CloseButtonRect(Vector2 screen);

// Whether a banner at `r` (screen pixels) would cover a control of the game: a widget under it
// that takes presses or drags. Banners along the top are never asked, since the layout keeps that
// strip free for them (BannerSafeArea).
bool BannerCoversAButton(Rect r, Vector2 screen);

// The texts of a full-screen advert's card as they read `shown` seconds after it came up.
struct AdCardTexts {
  std::string_view title, line, cta;
  std::string progress;  // the rewarded countdown ("Reward in 3 s", "Reward earned"), else empty
};
AdCardTexts FullScreenTexts(const FullScreenAd& ad, double shown);

void DrawAdOverlay(const SdkRuntime& rt, Vector2 screen, DrawList2D& out);
// A click or tap at `point`; true when an advert took it (a full-screen advert takes every click).
bool ClickAdOverlay(SdkRuntime& rt, Vector2 screen, Vector2 point);

// Text in the default face, left end of the baseline at `at`; returns the width drawn. Nothing is
// drawn (and 0 returned) when the face cannot be loaded.
float DrawAdText(DrawList2D& out, std::string_view text, float pixelSize, Vector2 at, Color color, bool bold = false);
float AdTextWidth(std::string_view text, float pixelSize, bool bold = false);

}  // namespace bf
