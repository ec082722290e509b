#include "levels/LevelGrid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace bf {

int LevelGrid::rowCount() const {
  const RectTransform* c = content.get();
  const int n = c ? c->childCount() : 0;
  const int cols = std::max(1, columns);
  return (n + cols - 1) / cols;
}

int LevelGrid::visibleRows() const {
  const RectTransform* rt = gameObject() ? gameObject()->rectTransform() : nullptr;
  const float pitch = cellSize.y + spacing.y;
  if (!rt || pitch <= 0) return 1;
  // The laid-out rectangle carries the scales above the grid (a layer shrunk under a banner); rows
  // are counted in the grid's own units.
  float scale = 1;
  for (const Transform* t = rt; t; t = t->parent()) scale *= t->localScale().y;
  const float height = scale > 0 ? rt->rect().height / scale : rt->rect().height;
  // A little slack: a view made exactly for n rows must not lose one to rounding.
  return std::max(1, static_cast<int>(std::floor((height + spacing.y) / pitch + 0.01f)));
}

int LevelGrid::MaxFirstRow() const {
  return std::max(0, rowCount() - visibleRows());
}

void LevelGrid::ScrollBy(int rows) {
  firstRow_ = std::clamp(firstRow_ + rows, 0, MaxFirstRow());
}

void LevelGrid::ScrollToShow(int slot) {
  if (slot < 0) return;
  const int row = slot / std::max(1, columns), shown = visibleRows();
  if (row < firstRow_) firstRow_ = row;
  if (row >= firstRow_ + shown) firstRow_ = row - shown + 1;
  firstRow_ = std::clamp(firstRow_, 0, MaxFirstRow());
}

void LevelGrid::SetLayout() {
  RectTransform* c = content.get();
  if (!c) return;
  firstRow_ = std::clamp(firstRow_, 0, MaxFirstRow());
  c->Fill();
  const int cols = std::max(1, columns), shown = visibleRows();
  const float rowWidth = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
  for (int k = 0; k < c->childCount(); ++k) {
    auto* slot = dynamic_cast<RectTransform*>(c->GetChild(k));
    if (!slot) continue;
    const int row = k / cols, col = k % cols, viewRow = row - firstRow_;
    // Centred across, from the top down.
    slot->anchorMin = slot->anchorMax = {0.5f, 1.0f};
    slot->pivot = {0.5f, 1.0f};
    slot->sizeDelta = cellSize;
    slot->anchoredPosition = {
        -rowWidth / 2 + cellSize.x / 2 + static_cast<float>(col) * (cellSize.x + spacing.x),
        -static_cast<float>(viewRow) * (cellSize.y + spacing.y)};
    if (auto* group = slot->gameObject()->GetComponent<CanvasGroup>()) {
      const bool inView = viewRow >= 0 && viewRow < shown;
      group->alpha = inView ? 1.0f : 0.0f;
      group->blocksRaycasts = inView;
      group->interactable = inView;
    }
  }
  // Arrows fade out when there is nothing to scroll, and dim at the end they point to.
  const bool scrolls = MaxFirstRow() > 0;
  for (auto [button, open] :
       {std::pair{upButton.get(), firstRow_ > 0}, std::pair{downButton.get(), firstRow_ < MaxFirstRow()}}) {
    if (!button) continue;
    button->interactable = open;
    if (auto* group = button->GetComponent<CanvasGroup>()) {
      group->alpha = scrolls ? 1.0f : 0.0f;
      group->blocksRaycasts = scrolls;
    }
  }
}

void LevelGrid::OnDrag(PointerEventData& e) {
  const Canvas* canvas = Canvas::RootOf(this);
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  const float pitch = cellSize.y + spacing.y;
  if (pitch <= 0) return;
  // Each drag counts from its own press; what was left of the last one does not carry over.
  if (!dragging_) {
    dragging_ = true;
    dragRemainder_ = 0;
  }
  // Dragging up brings the rows below into view.
  dragRemainder_ += e.delta.y / scale;
  while (dragRemainder_ >= pitch / 2) {
    ScrollBy(1);
    dragRemainder_ -= pitch;
  }
  while (dragRemainder_ <= -pitch / 2) {
    ScrollBy(-1);
    dragRemainder_ += pitch;
  }
}

void LevelGrid::Update() {
  if (const InputState* in = Input::state(); !in || (!in->mouseButton(0) && in->touches().empty()))
    dragging_ = false;
  const float wheel = Input::GetAxis("Mouse ScrollWheel");
  if (wheel == 0) return;
  EventSystem* es = EventSystem::current();
  InputState* in = Input::state();
  if (!es || !in || !es->ScreenRect(gameObject()->rectTransform()).Contains(in->mousePosition())) return;
  ScrollBy(wheel > 0 ? -1 : 1);
}

}  // namespace bf
