// What an attack hits: anything that takes damage and can die. The player's animal and every
// creature implement it, so bites and charges reach each other without knowing the other's type.
#pragma once

namespace bf {

class GameObject;

class Damageable {
 public:
  virtual ~Damageable() = default;
  // Takes `amount` (ignored when not positive or not finite) from health; `source` may be null.
  virtual void ReceiveDamage(float amount, GameObject* source) = 0;
  virtual bool IsAlive() const = 0;
};

}  // namespace bf
