// A health bar floating above a creature, turned to face the main camera: a dark back and a fill
// that shrinks from the right and turns from green to red as the creature's health falls. It
// hides once the creature is dead (the carcass carries no bar).
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"

namespace bf {

class CreatureAI;
class GameObject;
class MeshRenderer;

class WorldHealthBar : public Component {
 public:
  float height = 2.2f;  // above the object's origin, in world units
  Vector2 size{1.2f, 0.14f};

  // The creature whose health is shown: the first CreatureAI on this object or its parents.
  CreatureAI* creature() const;
  // The fraction shown by the last LateUpdate (0..1).
  float shownFraction() const { return shown_; }
  bool barVisible() const;

  void Start() override;
  void LateUpdate() override;

 private:
  void Build();
  Ref<Transform> bar_;   // the bar's object, through its transform (moved every frame it is seen)
  Ref<Transform> fill_;
  Ref<MeshRenderer> fillRenderer_;
  mutable CachedInParent<CreatureAI> creature_;
  float shown_ = 1;
  bool barShown_ = true;  // as last set on the bar
  float drawnFraction_ = -1;  // what the fill was last drawn with
  Vector2 drawnSize_{0, 0};
};

}  // namespace bf
