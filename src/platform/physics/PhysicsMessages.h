// The collider messages beyond OnTriggerEnter: a component that also derives from PhysicsMessages
// hears when a trigger overlap ends and when the pointer presses, drags on or releases a collider
// of its object.
#pragma once

namespace bf {

class Collider;

class PhysicsMessages {
 public:
  virtual ~PhysicsMessages() = default;
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnMouseDown() {}
  // Every frame after the press while the button stays down, wherever the pointer goes.
  virtual void OnMouseDrag() {}
  // On release, to the object the press began on.
  virtual void OnMouseUp() {}
  // On release over the same collider the press began on.
  virtual void OnMouseUpAsButton() {}
};

}  // namespace bf
