/*
 * Start gathers the living damageable creatures in range and hurts them once; Update then derives
 * size and opacity from one age until the object is destroyed.
 */
#include "gameplay/SpecialAttackEffect.h"

#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalWorld.h"
#include "platform/render/MeshRenderer.h"

namespace bf {

void SpecialAttackEffect::Start() {
  std::vector<Damageable*> victims;
  AnimalWorld::Current().ForEachNear(transform()->position(), radius, this, [&](const BodyInfo& b) {
    if (b.kind == BodyKind::Creature && b.damageable && b.damageable->IsAlive()) victims.push_back(b.damageable);
  });
  // Damage is dealt after the query: a death may change the set of bodies.
  GameObject* source = GameObject::FindWithTag("Player");
  for (Damageable* d : victims) d->ReceiveDamage(damage, source);
  // Counts the creatures struck, whether or not they survived.
  hits_ = static_cast<int>(victims.size());
  transform()->SetLocalScale(Vec3::one * startScale * radius);
}

void SpecialAttackEffect::Update() {
  age_ += Time::deltaTime();
  // At age 0.2 of 0.8, t is 0.25: the scale is 0.55 of radius 4, or 2.2, and alpha is 0.525. A
  // lifetime of zero or less ends the effect on the first update.
  const float t = lifetime > 0 ? Mathf::Clamp01(age_ / lifetime) : 1.0f;
  transform()->SetLocalScale(Vec3::one * Mathf::Lerp(startScale, 1.0f, t) * radius);
  if (auto* r = GetComponent<MeshRenderer>()) r->material()->color.a = 0.7f * (1 - t);
  if (t >= 1) Destroy(gameObject());
}

}  // namespace bf
