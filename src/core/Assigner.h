// The companion cub: its body renderer, and whether it is the menu's cub. The cub wears the skin of
// the animal on show.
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

  // The menu's cub registers itself with the menu manager on its first frame.
  void Start() override;
};

}  // namespace bf
