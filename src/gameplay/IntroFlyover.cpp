/*
 * Moves the camera round a circle by an angle that restarts on each enable. Ending the shot
 * disables just the Camera component, so the orbit itself keeps running.
 */
#include "gameplay/IntroFlyover.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"

namespace bf {

void IntroFlyover::OnEnable() {
  angle_ = 0;
  startKnown_ = false;
  if (auto* cam = GetComponent<Camera>()) cam->SetEnabled(true);
  Place();
}

void IntroFlyover::LateUpdate() {
  angle_ += degreesPerSecond * Time::deltaTime();
  Place();
  Transform* animal = player.get();
  auto* cam = GetComponent<Camera>();
  if (!animal || !cam || !cam->enabled()) return;
  if (!startKnown_) {
    // Taken on the first frame that has both an animal and an enabled camera.
    start_ = animal->position();
    startKnown_ = true;
  } else if (glm::length(animal->position() - start_) > releaseDistance) {
    cam->SetEnabled(false);
  }
}

void IntroFlyover::Place() {
  const float r = angle_ * Mathf::Deg2Rad;
  // With the defaults, angle 0 gives (0, 5, -12).
  transform()->SetPosition(centre + Vector3(std::sin(r) * radius, height, -std::cos(r) * radius));
  transform()->LookAt(centre);
}

}  // namespace bf
