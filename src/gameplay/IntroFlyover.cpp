/*
 * Advances an angle by game time and places the camera on a circle from it; enabling restarts the
 * shot.
 */
#include "gameplay/IntroFlyover.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace bf {

void IntroFlyover::OnEnable() {
  angle_ = 0;
  Place();
}

void IntroFlyover::LateUpdate() {
  angle_ += degreesPerSecond * Time::deltaTime();
  Place();
}

void IntroFlyover::Place() {
  const float r = angle_ * Mathf::Deg2Rad;
  // Angle 0 sits on the centre's negative z side.
  transform()->SetPosition(centre + Vector3(std::sin(r) * radius, height, -std::cos(r) * radius));
  transform()->LookAt(centre);
}

}  // namespace bf
