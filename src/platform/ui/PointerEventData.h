// What the event system tells a widget about a pointer, and the handler interfaces a component
// implements to receive pointer, drag and selection events.
#pragma once

#include "platform/engine/Math.h"

namespace bf {

class GameObject;

struct PointerEventData {
  enum class InputButton { Left, Right, Middle };
  int pointerId = -1;  // -1, -2, -3: mouse buttons; touches: their finger id
  InputButton button = InputButton::Left;
  Vector2 position{0, 0};       // screen pixels, origin bottom-left
  Vector2 delta{0, 0};
  Vector2 pressPosition{0, 0};
  GameObject* pointerEnter = nullptr;  // the topmost target under the pointer
  GameObject* pointerPress = nullptr;  // the object that took the press
  int clickCount = 0;
  bool dragging = false;
};

struct IPointerDownHandler {
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IDragHandler {
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& e) = 0;
};
struct ISelectHandler {
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
struct IDeselectHandler {
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};
// Called every frame on the selected object, after the pointer events (text fields read keys here).
struct IUpdateSelectedHandler {
  virtual ~IUpdateSelectedHandler() = default;
  virtual void OnUpdateSelected() = 0;
};
// Called by the layout pass on an element before its children are placed (layout groups, slider fills).
struct ILayoutController {
  virtual ~ILayoutController() = default;
  virtual void SetLayout() = 0;
};

}  // namespace bf
