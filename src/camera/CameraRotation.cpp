/*
 * Accumulates pointer drag into angles seeded from the pivot's own rotation and writes them back
 * every LateUpdate, replacing turns made elsewhere.
 */
#include "camera/CameraRotation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"

namespace bf {
namespace {

// Removes one turn at most: 370 becomes 10, but 800 only 440.
float WrapOnce(float a) {
  if (a > 360.0f) a -= 360.0f;
  if (a < -360.0f) a += 360.0f;
  return a;
}

}  // namespace

void CameraRotation::Start() { v3 = transform()->localEulerAngles(); }

void CameraRotation::LateUpdate() {
  if (Input::GetMouseButton(1) || Input::GetMouseButton(2)) {
    v3.x -= Input::GetAxis("Mouse Y") * speed * Time::deltaTime();
    v3.y += Input::GetAxis("Mouse X") * speed * Time::deltaTime();
  }
  v3.x = WrapOnce(v3.x);
  v3.y = WrapOnce(v3.y);
  transform()->SetLocalEulerAngles(v3);
  Camera* main = Camera::main();
  if (main && zoom) {
    // With cameraZoon 10, a scroll of 0.1 moves z from -6 to -5.
    p3.z = Mathf::Clamp(p3.z + Input::GetAxis("Mouse ScrollWheel") * cameraZoon, -8.5f, -2.5f);
    main->transform()->SetLocalPosition(p3);
  }
}

}  // namespace bf
