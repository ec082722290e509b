#include "core/Assigner.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bf {

void Assigner::UpdateBaby(SkinnedMeshRenderer* shown) {
  if (shown && babyWolfMesh) {
    const std::shared_ptr<Material> keep = shown->drawnMaterialPtr();  // alive while the renderer copies it
    shown->material();  // the shown animal's own copy, which the cub then shares
    babyWolfMesh->SetMaterial(shown->drawnMaterialPtr());
  }
  Debug::Log("Baby should be same as player on start ====================================");
}

}  // namespace bf
