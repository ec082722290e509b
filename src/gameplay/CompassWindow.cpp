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
  // The strip's offset is the heading (its width is one turn); the window is centred on it, with
  // east to the right of north as on a map seen from above.
  const float turn = s->sizeDelta.x > 0 ? s->sizeDelta.x : 360.0f;
  const float heading = s->anchoredPosition.x * 360.0f / turn;
  float x = std::fmod(heading - degreesShown / 2, 360.0f);
  if (x < 0) x += 360;
  if (x >= 360) x -= 360;
  w->sprite->rect = {x * pixelsPerDegree, 0, degreesShown * pixelsPerDegree, static_cast<float>(w->sprite->texture->height())};
}

}  // namespace bf
