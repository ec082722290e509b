// Marks the body of an animal model: the renderer whose material carries the animal's skin.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class SkinnedMeshRenderer;

class AnimalBody : public Component {
 public:
  Ref<SkinnedMeshRenderer> AnimalBodyMesh;
};

}  // namespace bf
