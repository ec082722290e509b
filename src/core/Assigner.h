// The companion cub: its body renderer, and whether it is the menu's cub (the menu builder hands
// that one to the menu manager). The cub wears the skin of the animal on show.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class SkinnedMeshRenderer;

class Assigner : public Component {
 public:
  Ref<SkinnedMeshRenderer> babyWolfMesh;
  bool babyWolf = false;

  // The cub takes the material (and so the skin) of `shown`.
  void UpdateBaby(SkinnedMeshRenderer* shown);
  void UpdateBabyTexturePref() {}
};

}  // namespace bf
