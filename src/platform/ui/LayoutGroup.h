// Layout groups place the active children of their object (lists of level buttons, objective rows):
// one after another down (vertical) or across (horizontal), or in a grid of equal cells. They run in
// the layout pass before the children are placed, so a child's own anchors are overwritten.
// A child with a LayoutElement can give its preferred size or stay out of the layout.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/TextAnchor.h"

namespace bf {

class RectTransform;

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component, public ILayoutController {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

 protected:
  struct Child {
    RectTransform* rt;
    Vector2 size;  // preferred (LayoutElement) or current size, in the group's units
  };
  // The children that take part, in sibling order.
  std::vector<Child> LayoutChildren() const;
  // The group's own rectangle size in its own units.
  Vector2 OwnSize() const;
  // Puts a child's rectangle at (x, y) from the group's top-left corner (y down), with a size.
  static void Place(RectTransform* rt, float x, float y, Vector2 size, Vector2 groupSize);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  bool childControlWidth = false;  // the group sets the children's width
  bool childControlHeight = false;
  bool childForceExpandWidth = true;  // controlled children share the spare room
  bool childForceExpandHeight = true;

  void SetLayout() override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void SetLayout() override;
};

}  // namespace bf
