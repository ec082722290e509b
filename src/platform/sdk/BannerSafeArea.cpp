/*
 * Shrinks a canvas layer or top bar to make room for the banners along the top of the screen.
 * Start records the authored position and pivot. Each LateUpdate turns the pixel inset from
 * TopInsetPixels into canvas units and, only when that differs from the last one applied,
 * recomputes pivot, position and scale from the recorded values, so changes never pile up.
 */
#include "platform/sdk/BannerSafeArea.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/ui/Canvas.h"

namespace bf {

float BannerSafeArea::TopInsetPixels() {
  const SdkRuntime* rt = SdkRuntime::Find();
  if (!rt) return 0;
  const Vector2 screen = Camera::screenSize();
  float inset = 0;
  if (const auto b = rt->BannerOnScreen(screen)) {
    const AdPosition p = b->position();
    // Screen y grows upwards, so the distance from the screen's top to the rect's lower edge is
    // the banner's inset.
    if (p == AdPosition::Top || p == AdPosition::TopLeft || p == AdPosition::TopRight)
      inset = std::max(inset, screen.y - BannerRect(b->size(), p, screen).y);
  }
  if (rt->VideoBannerOnScreen(screen)) {
    const Rect r = VideoBannerRect(rt->video.bannerPosition, screen);
    if (r.y + r.height >= screen.y - 0.5f) inset = std::max(inset, screen.y - r.y);
  }
  return inset;
}

void BannerSafeArea::Start() {
  if (RectTransform* rt = gameObject()->rectTransform()) {
    anchoredPosition_ = rt->anchoredPosition;
    pivot_ = rt->pivot;
  }
}

void BannerSafeArea::LateUpdate() {
  RectTransform* rt = gameObject()->rectTransform();
  if (!rt) return;
  const Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  const float canvasHeight = Camera::screenSize().y / scale;
  if (!(canvasHeight > 0)) return;
  // At scale 2 on a 1920 pixel screen, a 150 pixel inset becomes 75 of 960 units and s is about
  // 0.92. The clamp keeps s at 0.5 or more.
  const float inset = std::clamp(std::round(TopInsetPixels() / scale), 0.0f, canvasHeight * 0.5f);
  if (inset == applied_) return;
  applied_ = inset;
  const float s = (canvasHeight - inset) / canvasHeight;
  const bool stretched = rt->anchorMin.y != rt->anchorMax.y;
  if (stretched) {
    // A layer filling the canvas: shrink about its bottom centre.
    rt->pivot = {0.5f, 0.0f};
    rt->anchoredPosition = anchoredPosition_ + (rt->pivot - pivot_) * rt->sizeDelta;
  } else if (rt->anchorMin.y >= 1.0f) {
    // A bar along the top: its top edge goes down under the banner, and it shrinks with the rest.
    rt->pivot = {pivot_.x, 1.0f};
    rt->anchoredPosition = {anchoredPosition_.x,
                            anchoredPosition_.y + rt->sizeDelta.y * (1.0f - pivot_.y) - inset};
  } else {
    return;
  }
  rt->SetLocalScale({s, s, 1});
}

}  // namespace bf
