// Creates the special attack's effect at the animal's aim origin when the attack lands.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class GameObject;
class Transform;

class InitSpcialAttack : public Component {
 public:
  Ref<GameObject> SpecialAttack;  // a template
  Ref<Transform> m_AimOrigin;
  Ref<GameObject> InitObject;

  Vector3 AimOriginPos() const;
  void InitSpecialAttack();
};

}  // namespace bf
