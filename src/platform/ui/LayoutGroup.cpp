/*
 * Measures a group's active children and writes anchors, size and position for each. Both
 * SetLayout methods follow one path: LayoutChildren collects the sizes, OwnSize less the padding
 * gives the inner area, the alignment places the whole block in it, and Place writes the results.
 * Positions are worked out in local units with y running down from the top-left corner, and Place
 * turns that into the upward y of RectTransform.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/LayoutElement.h"

namespace bf {
namespace {

// rect() is in canvas units: the scales of the object and its ancestors turn local units into them.
Vector2 CanvasScaleOf(const Transform* t) {
  Vector2 k{1, 1};
  for (; t; t = t->parent()) {
    const Vector3 s = t->localScale();
    // The sign is dropped so a mirrored object keeps a positive size, and the floor keeps callers
    // from dividing by zero.
    k *= Vector2{std::max(std::abs(s.x), 1e-6f), std::max(std::abs(s.y), 1e-6f)};
  }
  return k;
}

}  // namespace

std::vector<LayoutGroup::Child> LayoutGroup::LayoutChildren() const {
  std::vector<Child> out;
  for (Transform* t : transform()->children()) {
    GameObject* g = t->gameObject();
    RectTransform* rt = g->rectTransform();
    if (!rt || !g->activeSelf()) continue;
    // A child anchored at a point has its size in sizeDelta; a stretched one gets its last size.
    Vector2 size = rt->sizeDelta;
    if (rt->anchorMin != rt->anchorMax) {
      const Vector2 k = CanvasScaleOf(rt);
      size = {rt->rect().width / k.x, rt->rect().height / k.y};
    }
    if (const LayoutElement* le = g->GetComponent<LayoutElement>(); le && le->isActiveAndEnabled()) {
      if (le->ignoreLayout) continue;
      if (le->preferredWidth >= 0) size.x = le->preferredWidth;
      if (le->preferredHeight >= 0) size.y = le->preferredHeight;
    }
    out.push_back({rt, size});
  }
  return out;
}

Vector2 LayoutGroup::OwnSize() const {
  const RectTransform* rt = gameObject()->rectTransform();
  if (!rt) return {0, 0};
  const Vector2 k = CanvasScaleOf(rt);
  return {rt->rect().width / k.x, rt->rect().height / k.y};
}

void LayoutGroup::Place(RectTransform* rt, float x, float y, Vector2 size, Vector2 /*groupSize*/) {
  // Both anchors go to the parent's top-left corner, where y grows upwards, hence the minus. A 100
  // by 40 child with a centred pivot placed at (10, 20) gets position (60, -40).
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->sizeDelta = size;
  rt->anchoredPosition = {x + size.x * rt->pivot.x, -(y + size.y * (1.0f - rt->pivot.y))};
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
  const std::vector<Child> kids = LayoutChildren();
  if (kids.empty()) return;
  const Vector2 own = OwnSize();
  const Vector2 inner{std::max(0.0f, own.x - padding.left - padding.right),
                      std::max(0.0f, own.y - padding.top - padding.bottom)};
  // Indexes into Vector2: 0 is x and 1 is y, so one routine serves rows and columns.
  const int main = vertical_ ? 1 : 0, cross = 1 - main;
  const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
  const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

  std::vector<Vector2> sizes;
  // The early return for an empty list keeps size() - 1 from wrapping.
  float total = spacing * static_cast<float>(kids.size() - 1);
  for (const Child& c : kids) {
    Vector2 s = c.size;
    if (controlCross && expandCross) s[cross] = inner[cross];
    sizes.push_back(s);
    total += s[main];
  }
  // Spare room is split evenly: three children of 80 with spacing 10 take 260 of 320, so each
  // grows by 20. Children that overflow are not shrunk.
  if (controlMain && expandMain && total < inner[main]) {
    const float extra = (inner[main] - total) / static_cast<float>(kids.size());
    for (Vector2& s : sizes) s[main] += extra;
    total = inner[main];
  }
  // Where the block sits inside the padding, by the alignment (x: 0 left .. 1 right; y: 0 top .. 1 bottom).
  const Vector2 align{AnchorX(childAlignment), 1.0f - AnchorY(childAlignment)};
  // Negative when the children overflow, so a centred block spills out at both ends.
  float cursor = align[main] * (inner[main] - total);
  for (size_t i = 0; i < kids.size(); ++i) {
    const Vector2 s = sizes[i];
    Vector2 at;
    at[main] = cursor;
    at[cross] = align[cross] * (inner[cross] - s[cross]);
    Place(kids[i].rt, padding.left + at.x, padding.top + at.y, s, own);
    cursor += s[main] + spacing;
  }
}

void GridLayoutGroup::SetLayout() {
  const std::vector<Child> kids = LayoutChildren();
  if (kids.empty()) return;
  const Vector2 own = OwnSize();
  const Vector2 inner{std::max(0.0f, own.x - padding.left - padding.right),
                      std::max(0.0f, own.y - padding.top - padding.bottom)};
  const int n = static_cast<int>(kids.size());
  const int count = std::max(1, constraintCount);
  int cols = 1;
  switch (constraint) {
    case Constraint::FixedColumnCount:
      cols = count;
      break;
    case Constraint::FixedRowCount:
      // Rounds up: 7 children in 3 rows need 3 columns.
      cols = (n + count - 1) / count;
      break;
    case Constraint::Flexible:
      // A row has one gap fewer than cells, so one spacing is added to the width first: 320 wide
      // with cells of 100 and spacing 10 gives 330 / 110 = 3. The small addend keeps an exact fit
      // from rounding down; a step of zero or less puts the children in one row.
      cols = cellSize.x + spacing.x > 0
                 ? static_cast<int>(std::floor((inner.x + spacing.x + 1e-3f) / (cellSize.x + spacing.x)))
                 : n;
      break;
  }
  // A group narrower than one cell still gets a column, and a short list does not widen the block
  // with empty ones.
  cols = std::clamp(cols, 1, n);
  const int rows = (n + cols - 1) / cols;
  const Vector2 block{cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  const Vector2 align{AnchorX(childAlignment), 1.0f - AnchorY(childAlignment)};
  const Vector2 origin{padding.left + align.x * (inner.x - block.x),
                       padding.top + align.y * (inner.y - block.y)};
  for (int i = 0; i < n; ++i) {
    const int c = i % cols, r = i / cols;
    Place(kids[static_cast<size_t>(i)].rt, origin.x + static_cast<float>(c) * (cellSize.x + spacing.x),
          origin.y + static_cast<float>(r) * (cellSize.y + spacing.y), cellSize, own);
  }
}

}  // namespace bf
