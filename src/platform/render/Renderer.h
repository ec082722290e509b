// What makes an object visible: the base of MeshRenderer and SkinnedMeshRenderer. A renderer
// shares its material until code asks for material(), which gives it its own copy from then on.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/physics/Bounds.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Tracked.h"

namespace bf {

class Renderer : public Component, public Tracked<Renderer> {
 public:
  // The material as authored (often shared by many renderers); never changed by material().
  std::shared_ptr<Material> sharedMaterial;
  bool castShadows = true;  // a blob shadow needs a BlobShadow component as well

  // This renderer's own material: copied from the one in use on first call, the same object afterwards.
  Material* material();
  // Draws `m` from now on (shared with whoever else holds it); a later material() copies it again.
  void SetMaterial(std::shared_ptr<Material> m);
  // Draws whatever `source` draws, for as long as this renderer is given no material of its own:
  // an animal's head, legs and tail wear its body's skin, whichever skin the body is given later.
  // Follows one step only (not what the source itself wears).
  void WearMaterialOf(Renderer* source) { wears_ = source == this ? nullptr : source; }
  // What is drawn: the own copy or the assigned material once there is one, else the worn
  // renderer's, else sharedMaterial.
  const Material* drawnMaterial() const { return Drawn().get(); }
  std::shared_ptr<Material> drawnMaterialPtr() const { return Drawn(); }

  // The mesh this renderer draws, or null.
  virtual const Mesh* drawnMesh() const = 0;
  // World-space bounds of the drawn mesh.
  Bounds bounds() const;
  // Whether any camera drew it in the last rendered frame.
  bool isVisible() const { return visible_; }

 private:
  friend class RenderSystem;
  // A copy (Instantiate) starts out not owning the copied material: it gets its own on request.
  struct Owned {
    bool value = false;
    Owned() = default;
    Owned(const Owned&) {}
    Owned& operator=(const Owned&) { return *this; }
  };
  const std::shared_ptr<Material>& OwnOrShared() const { return current_ ? current_ : sharedMaterial; }
  const std::shared_ptr<Material>& Drawn() const {
    if (current_) return current_;
    const Renderer* worn = wears_.get();
    return worn ? worn->OwnOrShared() : sharedMaterial;
  }
  std::shared_ptr<Material> current_;
  Ref<Renderer> wears_;
  Owned owns_;
  bool visible_ = false;
};

}  // namespace bf
