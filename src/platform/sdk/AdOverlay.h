// Where adverts appear on screen and how they are drawn: banner strips, the full-screen card with its
// close button and progress bar, and the toast. The house network only serves adverts for the game
// itself, so every creative is a Brakenfell house advert. Draws into a DrawList2D; the renderer lays
// it over the game's own user interface.
#pragma once

#include <string_view>

#include "platform/engine/Math.h"
#include "platform/render/DrawList2D.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/OrlinAds.h"

namespace bf {

class SdkRuntime;

// Pixels per density-independent pixel: a landscape phone is 360 dp tall.
float AdDpScale(Vector2 screen);
// Rectangles in screen pixels, origin at the bottom left.
Rect BannerRect(AdSize size, AdPosition position, Vector2 screen);
Rect VideoBannerRect(OrlinBannerPosition position, Vector2 screen);
Rect FullScreenCardRect(Vector2 screen);
Rect CloseButtonRect(Vector2 screen);

void DrawAdOverlay(const SdkRuntime& rt, Vector2 screen, DrawList2D& out);
// A click or tap at `point`; true when an advert took it (a full-screen advert takes every click).
bool ClickAdOverlay(SdkRuntime& rt, Vector2 screen, Vector2 point);

// Text in the default face, left end of the baseline at `at`; returns the width drawn. Nothing is
// drawn (and 0 returned) when the face cannot be loaded.
float DrawAdText(DrawList2D& out, std::string_view text, float pixelSize, Vector2 at, Color color, bool bold = false);
float AdTextWidth(std::string_view text, float pixelSize, bool bold = false);

}  // namespace bf
