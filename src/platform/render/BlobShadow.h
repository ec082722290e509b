// A soft dark disc on the ground under an object (animals): a cheap stand-in for real shadows,
// drawn when the quality level has shadows on. The disc lies at the object's position (its feet).
#pragma once

#include "platform/engine/Component.h"
#include "platform/render/Tracked.h"

namespace bf {

class BlobShadow : public Component, public Tracked<BlobShadow> {
 public:
  float radius = 0.8f;
  float opacity = 0.45f;
  float heightOffset = 0.03f;  // above the feet, so the ground does not hide it
};

}  // namespace bf
