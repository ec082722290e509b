// Draws the mesh of the MeshFilter on its object with its material.
#pragma once

#include "platform/render/Renderer.h"

namespace bf {

class MeshRenderer : public Renderer {
 public:
  const Mesh* drawnMesh() const override;
};

}  // namespace bf
