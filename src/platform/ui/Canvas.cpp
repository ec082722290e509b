/*
 * Works out a canvas's pixel scale, finds the outermost canvas above a component, and keeps the
 * event system's canvas list in step as canvases are enabled and disabled.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"

namespace bf {

float Canvas::ScaleFor(int screenWidth, int screenHeight) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  // Blending in log space keeps the scale between the two ratios whatever the aspect.
  const float logW = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float logH = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  const float t = Mathf::Clamp01(matchWidthOrHeight);
  // With the default reference and match, a 2560x720 window gives logs 1 and 0, so the scale is
  // 2^0.5, about 1.41.
  return std::exp2(logW + (logH - logW) * t);
}

// The climb starts at the parent, so this object's own canvas does not count.
bool Canvas::isRootCanvas() const {
  for (Transform* t = transform() ? transform()->parent() : nullptr; t; t = t->parent())
    if (t->gameObject()->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::RootOf(const Component* c) {
  Canvas* found = nullptr;
  // Keeps climbing after a match, so the last one found, the outermost, wins.
  for (Transform* t = c ? c->transform() : nullptr; t; t = t->parent())
    if (Canvas* k = t->gameObject()->GetComponent<Canvas>()) found = k;
  return found;
}

void Canvas::OnEnable() {
  if (EventSystem* es = EventSystem::current()) es->RegisterCanvas(this);
}

void Canvas::OnDisable() {
  if (EventSystem* es = EventSystem::current()) es->UnregisterCanvas(this);
}

}  // namespace bf
