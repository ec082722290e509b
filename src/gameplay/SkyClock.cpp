/*
 * Pitches the sun from the hour, leaving its other two angles alone.
 */
#include "gameplay/SkyClock.h"

#include "platform/engine/Transform.h"

namespace bf {

void SkyClock::LateUpdate() {
  Transform* s = sun.get();
  if (!s) return;
  // Hour 9 gives 45 degrees, and hour 33 wraps round to the same.
  const float elevation = (Mathf::Repeat(hour, 24.0f) - 6.0f) / 12.0f * 180.0f;
  Vector3 e = s->eulerAngles();
  s->SetEulerAngles({elevation, e.y, e.z});
}

}  // namespace bf
