/*
 * Spawns a copy of the effect template, keeping the template's own rotation.
 */
#include "gameplay/InitSpcialAttack.h"

#include "platform/engine/GameObject.h"

namespace bf {

Vector3 InitSpcialAttack::AimOriginPos() const {
  // Without an aim origin the effect starts at this object's position.
  if (Transform* t = m_AimOrigin.get()) return t->position();
  return transform()->position();
}

void InitSpcialAttack::InitSpecialAttack() {
  GameObject* effect = SpecialAttack.get();
  if (!effect) return;
  InitObject = Instantiate(effect, AimOriginPos(), effect->transform()->rotation());
}

}  // namespace bf
