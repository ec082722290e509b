/*
 * Once the creature is dead, each LateUpdate measures the body's lowest rendered point and shifts
 * the body vertically to rest on a ground height taken once, at death.
 */
#include "gameplay/Carcass.h"

#include <algorithm>
#include <cmath>

#include "gameplay/CarryItem.h"
#include "gameplay/MeatPiece.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/CreatureAI.h"
#include "platform/physics/Physics.h"
#include "platform/render/Renderer.h"

namespace bf {

float Carcass::LowestPoint() const {
  float lowest = Mathf::Infinity;
  for (Renderer* r : gameObject()->GetComponentsInChildren<Renderer>()) {
    GameObject* g = r->gameObject();
    // Meat and carried items under the body must not count as its lowest point.
    if (g->GetComponent<MeatPiece>() || g->GetComponent<CarryItem>()) continue;
    const Bounds b = r->bounds();
    lowest = std::min(lowest, b.center.y - b.extents.y);
  }
  return lowest;
}

void Carcass::LateUpdate() {
  if (settled_) return;
  if (!ai_) ai_ = GetComponent<CreatureAI>();
  const CreatureAI* ai = ai_.get();
  if (!ai || ai->IsAlive()) return;
  Vector3 p = transform()->position();
  if (!dead_) {
    dead_ = true;
    ground_ = p.y;
    float h = 0;
    if (Physics::TerrainHeight(p.x, p.z, h)) ground_ = h;
  }
  const float lowest = LowestPoint();
  // With nothing to measure the result is infinite and would ruin the position.
  if (!std::isfinite(lowest)) return;
  // Ground 10, sink 0.04 and lowest 9.5 lift the body by 0.46.
  const float shift = ground_ - sink - lowest;
  p.y += shift;
  transform()->SetPosition(p);
  // The roll ends after the creature's fall; once the body has not moved for a while it is left alone.
  stillFrames_ = std::abs(shift) < 1e-4f ? stillFrames_ + 1 : 0;
  if (stillFrames_ > 30) settled_ = true;
}

}  // namespace bf
