/*
 * Stretches each active RectTransform child across the width and moves a running y down past it;
 * inactive children take no space.
 */
#include "gameplay/VerticalStack.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"

namespace bf {

void VerticalStack::SetLayout() {
  float y = -padding;
  for (Transform* child : transform()->children()) {
    auto* rt = dynamic_cast<RectTransform*>(child);
    if (!rt || !child->gameObject()->activeSelf()) continue;
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    rt->anchoredPosition = {0, y};
    rt->sizeDelta.x = -2 * padding;
    // With the defaults, a first row 30 high at -4 puts the next at -40.
    y -= rt->sizeDelta.y + spacing;
  }
}

}  // namespace bf
