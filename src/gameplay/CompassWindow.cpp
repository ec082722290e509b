#include "gameplay/CompassWindow.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Image.h"

namespace bf {

void CompassWindow::Start() {
  // The window's own sprite, so moving its rectangle changes no other picture.
  if (Image* w = window.get(); w && w->sprite) w->sprite = std::make_shared<Sprite>(*w->sprite);
}

void CompassWindow::LateUpdate() {
  Image* w = window.get();
  RectTransform* s = strip.get();
  if (!w || !s || !w->sprite || !w->sprite->texture) return;
  float x = std::fmod(-s->anchoredPosition.x - degreesShown / 2, 360.0f);
  if (x < 0) x += 360;
  w->sprite->rect = {x * pixelsPerDegree, 0, degreesShown * pixelsPerDegree, static_cast<float>(w->sprite->texture->height())};
}

}  // namespace bf
