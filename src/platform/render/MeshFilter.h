// Holds the mesh that the MeshRenderer on the same object draws.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Mesh.h"

namespace bf {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> sharedMesh;
  Mesh* mesh() const { return sharedMesh.get(); }
};

}  // namespace bf
