/*
 * Finds the camera once, then reapplies the far plane every frame, overriding other changes.
 */
#include "camera/CamerFar.h"

#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"

namespace bf {

void CamerFar::Start() { cam = gameObject()->GetComponent<Camera>(); }

void CamerFar::Update() {
  if (cam) cam->farClipPlane = 250.0f;
}

}  // namespace bf
