// The scrollable grid of level slots: places the slots (the children of `content`) in rows of
// `columns` from the top left, and scrolls by whole rows with the mouse wheel, a vertical drag or
// the arrow buttons. Rows outside the view are hidden and let presses through.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEventData.h"

namespace bf {

class LevelGrid : public Component, public ILayoutController, public IDragHandler {
 public:
  int columns = 5;
  Vector2 cellSize{150, 110};
  Vector2 spacing{24, 24};
  Ref<RectTransform> content;  // the slots' parent; each slot should carry a CanvasGroup
  Ref<Button> upButton;        // interactable while there are rows above the view
  Ref<Button> downButton;      // interactable while there are rows below it; with a CanvasGroup,
                               // both arrows vanish while every row fits the view

  int firstRow() const { return firstRow_; }
  int rowCount() const;
  // Whole rows that fit the view (at least one).
  int visibleRows() const;
  void ScrollBy(int rows);
  void ScrollUp() { ScrollBy(-1); }
  void ScrollDown() { ScrollBy(1); }
  // Scrolls by as few rows as bring slot `slot` (a child index of `content`) into the view.
  void ScrollToShow(int slot);

  void SetLayout() override;
  void OnDrag(PointerEventData& e) override;
  void Update() override;

 private:
  int MaxFirstRow() const;
  int firstRow_ = 0;
  float dragRemainder_ = 0;  // canvas units dragged since the last row step
  bool dragging_ = false;    // a drag is being counted; ends once no pointer is held
};

}  // namespace bf
