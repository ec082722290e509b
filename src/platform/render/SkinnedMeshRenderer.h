// An animal body's renderer: holds its own mesh (no MeshFilter). Bones are not animated here; the
// body is drawn as a rigid mesh that follows its transform.
#pragma once

#include <memory>

#include "platform/render/Renderer.h"

namespace bf {

class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  const Mesh* drawnMesh() const override { return sharedMesh.get(); }
};

}  // namespace bf
