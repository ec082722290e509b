/*
 * Steps toward a point fixed in the target's own frame, turning to face the way it goes.
 */
#include "gameplay/CubFollow.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/BodyMotion.h"

namespace bf {

void CubFollow::Update() {
  Transform* t = target.get();
  if (!t) return;
  Vector3 goal = t->TransformPoint(offset);
  Vector3 d = goal - transform()->position();
  d.y = 0;
  const float dist = glm::length(d);
  // Besides stopping the cub near its goal, this keeps dist away from zero for the division below.
  if (dist < 0.3f) return;
  const float step = std::min(dist, speed * Time::deltaTime() * (dist > 6 ? 2.0f : 1.0f));
  const Vector3 dir = d / dist;
  BodyMotion::Move(transform(), dir * step, radius, this, walkArea);
  transform()->SetEulerAngles({0, BodyMotion::Yaw(dir), 0});
}

}  // namespace bf
