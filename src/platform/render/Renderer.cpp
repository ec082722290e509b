#include "platform/render/Renderer.h"

#include "platform/engine/GameObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace bf {

Material* Renderer::material() {
  if (!owns_.value) {
    const Material* from = drawnMaterial();
    current_ = std::make_shared<Material>(from ? *from : Material());
    if (from) current_->name = from->name + " (Instance)";
    owns_.value = true;
  }
  return current_.get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  current_ = std::move(m);
  owns_.value = false;
  // An explicit null falls back to the authored material rather than drawing nothing.
}

Bounds Renderer::bounds() const {
  const Mesh* m = drawnMesh();
  if (!m || m->vertices.empty()) return Bounds(transform()->position(), Vector3(0));
  const Vector3 lo = m->boundsMin(), hi = m->boundsMax();
  const Matrix4x4 w = transform()->localToWorldMatrix();
  const Vector3 c = Vector3(w * Vector4((lo + hi) * 0.5f, 1.0f));
  const Vector3 e = (hi - lo) * 0.5f;
  // Extents of the transformed box: |M| times the local extents.
  const glm::mat3 a(glm::abs(Vector3(w[0])), glm::abs(Vector3(w[1])), glm::abs(Vector3(w[2])));
  return Bounds(c, (a * e) * 2.0f);
}

const Mesh* MeshRenderer::drawnMesh() const {
  const MeshFilter* f = GetComponent<MeshFilter>();
  return f ? f->sharedMesh.get() : nullptr;
}

}  // namespace bf
