// The event system's layout: every root canvas, sorted, laid out from its rectangle transforms
// down (canvas groups, layout controllers), which gives the draw items and the selectables of the frame.
#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace bf {

namespace {

bool Enabled(const Component* c) {
  return c && c->isActiveAndEnabled();
}

}  // namespace

void EventSystem::EnsureLayout() {
  if (layoutDirty_) UpdateLayout();
}

void EventSystem::UpdateLayout() {
  if (!scanned_ && Engine::current()) {
    // Canvases enabled before this system existed.
    scanned_ = true;
    for (Canvas* c : FindObjectsOfType<Canvas>()) RegisterCanvas(c);
  }
  std::erase_if(canvases_, [](const RefBase& r) { return !r.alive(); });
  sorted_.clear();
  for (RefBase& r : canvases_) {
    auto* c = static_cast<Canvas*>(r.raw());
    if (Enabled(c) && c->isRootCanvas()) sorted_.push_back(c);
  }
  // A total order (instance ids are unique), so a plain sort: stable_sort takes a buffer every frame.
  std::sort(sorted_.begin(), sorted_.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                              : a->GetInstanceID() < b->GetInstanceID();
  });
  items_.clear();
  selectables_.clear();
  const InputState* in = input();
  const int w = in ? in->screenWidth() : 1280, h = in ? in->screenHeight() : 720;
  for (Canvas* c : sorted_) LayoutCanvas(c, w, h);
  layoutDirty_ = false;
}

void EventSystem::LayoutCanvas(Canvas* canvas, int screenW, int screenH) {
  RectTransform* rt = canvas->gameObject()->rectTransform();
  if (!rt) return;
  const float scale = canvas->ScaleFor(screenW, screenH);
  canvas->SetScaleFactor(scale);
  const Rect whole{0, 0, static_cast<float>(screenW) / scale, static_cast<float>(screenH) / scale};
  // The canvas fills the screen whatever its own anchors say.
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {0, 0};
  rt->anchoredPosition = {0, 0};
  rt->pivot = {0.5f, 0.5f};
  rt->SetLocalScale({1, 1, 1});
  LayoutNode(rt, {1, 1}, {0, 0}, whole, scale, 1.0f, true);
}

// `a` and `b` map the parent's local units to canvas units (canvas = a * local + b), which is how
// the local scales of the ancestors compose; `parentLocal` is the parent's rectangle in its own units.
void EventSystem::LayoutNode(RectTransform* rt, Vector2 a, Vector2 b, Rect parentLocal, float scale,
                             float alpha, bool blocks) {
  GameObject* go = rt->gameObject();
  if (!go->activeSelf()) return;

  const Vector2 pMin{parentLocal.x, parentLocal.y}, pSize{parentLocal.width, parentLocal.height};
  const Vector2 aMin = pMin + rt->anchorMin * pSize, aMax = pMin + rt->anchorMax * pSize;
  const Vector2 size = (aMax - aMin) + rt->sizeDelta;
  const Vector2 pivotPt = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition;
  const Vector2 lo = pivotPt - size * rt->pivot;
  const Rect local{lo.x, lo.y, size.x, size.y};

  const Vector3 ls = rt->localScale();
  const Vector2 s{ls.x, ls.y};
  const Vector2 ca = a * s, cb = a * pivotPt * (Vector2(1) - s) + b;
  Vector2 c0 = ca * lo + cb, c1 = ca * (lo + size) + cb;
  const Rect canvasRect{std::min(c0.x, c1.x), std::min(c0.y, c1.y), std::abs(c1.x - c0.x),
                        std::abs(c1.y - c0.y)};
  rt->SetComputedRect(canvasRect);

  for (const auto& comp : go->components()) {
    auto* g = dynamic_cast<CanvasGroup*>(comp.get());
    if (!g || !Enabled(g)) continue;
    alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    if (!g->blocksRaycasts) blocks = false;
  }
  // Controllers first: they place the children visited below.
  for (size_t i = 0; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    if (auto* lc = dynamic_cast<ILayoutController*>(c); lc && Enabled(c)) lc->SetLayout();
  }
  const Rect screen{canvasRect.x * scale, canvasRect.y * scale, canvasRect.width * scale,
                    canvasRect.height * scale};
  for (auto& c : go->components()) {
    if (!Enabled(c.get())) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      g->SetScreenRect(screen);
      items_.push_back({g, screen, scale, alpha, blocks});
    } else if (auto* sel = dynamic_cast<Selectable*>(c.get())) {
      selectables_.push_back(sel);
    }
  }
  for (size_t i = 0; i < rt->children().size(); ++i)
    if (RectTransform* child = rt->children()[i]->gameObject()->rectTransform())
      LayoutNode(child, ca, cb, local, scale, alpha, blocks);
}

Rect EventSystem::ScreenRect(const RectTransform* rt) const {
  if (!rt) return {};
  const Canvas* c = Canvas::RootOf(rt);
  const float s = c ? c->scaleFactor() : 1.0f;
  const Rect r = rt->rect();
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

}  // namespace bf
