/*
 * Draws a frame through the attached GraphicsDevice: the scene once per camera, then the overlay
 * quads on top. DrawFrame resets the statistics and visibility flags; DrawCamera culls, sorts and
 * submits in a fixed order of background, opaque meshes, blob shadows, blended meshes and
 * particles. Both write stats_, while visible_ on a renderer records whether some camera drew it
 * this frame. Overlay providers fill overlay_ just before it is drawn, and the finished list moves
 * to lastOverlay_.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"

namespace bf {
namespace {

// Planes (a, b, c, d) with the inside where a*x + b*y + c*z + d >= 0, from a GL view-projection.
bool BoxInFrustum(const std::array<Vector4, 6>& planes, const Bounds& b) {
  for (const Vector4& p : planes) {
    const Vector3 n(p);
    // r is the box's half size along the plane's normal, and the box is out when its centre lies
    // more than r behind the plane. With r = 2, a centre at -3 is rejected and one at -1 kept. The
    // planes need no normalising, as both sides scale alike. A box just outside a corner of the
    // frustum can still pass, which costs a draw but hides nothing.
    const float r = glm::dot(b.extents, glm::abs(n));
    if (glm::dot(n, b.center) + p.w < -r) return false;
  }
  return true;
}

// Zero inside the box. With extents of 2 and a point 5 along x from the centre, d is (3, 0, 0) and
// the distance 3.
float DistanceToBox(Vector3 p, const Bounds& b) {
  const Vector3 d = glm::max(glm::abs(p - b.center) - b.extents, Vector3(0));
  return glm::length(d);
}

std::shared_ptr<Texture> BlobTexture() {
  static std::shared_ptr<Texture> t = [] {
    const int n = 32;
    auto tex = std::make_shared<Texture>(n, n, Color::clear());
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // Maps pixel centres into -1..1: with n = 32, x = 0 gives -0.96875.
        const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
        const float r = std::sqrt(dx * dx + dy * dy);
        tex->SetPixel(x, y, {0, 0, 0, Mathf::SmoothStep(1.0f, 0.0f, r)});
      }
    tex->repeat = false;
    tex->name = "BlobShadow";
    return tex;
  }();
  return t;
}

// A renderer that passed culling for the current camera. The pointers are borrowed, and the lists
// of items last no longer than one DrawCamera call.
struct Item {
  const Renderer* renderer;
  const Mesh* mesh;
  const Material* material;
  Matrix4x4 model;
  float distance;
};

}  // namespace

RenderSystem* CurrentRenderSystem() {
  Engine* e = Engine::current();
  return e ? e->GetSubsystem<RenderSystem>() : nullptr;
}

void RenderSystem::AttachDevice(GraphicsDevice* device) { device_ = device; }

// The id keeps the key unique when two providers share an order. providerOrder_ remembers the
// order, so RemoveOverlayProvider can rebuild the key from the id alone.
int RenderSystem::AddOverlayProvider(std::function<void(DrawList2D&)> fill, int order) {
  const int id = nextProvider_++;
  providers_[{order, id}] = {order, std::move(fill)};
  providerOrder_[id] = order;
  return id;
}

// An unknown or already removed id is ignored.
void RenderSystem::RemoveOverlayProvider(int id) {
  auto it = providerOrder_.find(id);
  if (it == providerOrder_.end()) return;
  providers_.erase({it->second, id});
  providerOrder_.erase(it);
}

void RenderSystem::Render() {
  if (drawEnabled && device_) DrawFrame();
}

// Drops quads added in a frame that wasn't drawn, which would otherwise pile up until the next
// DrawFrame.
void RenderSystem::EndFrame() { overlay_.Clear(); }

void RenderSystem::SceneUnloading(Scene& /*scene*/) { RenderSettings::Reset(); }

void RenderSystem::DrawFrame() {
  if (!device_) return;
  GraphicsDevice& d = *device_;
  const QualityLevel& q = QualitySettings::current();
  Camera::SetScreenSize(d.width(), d.height());
  stats_ = RenderStats{};
  d.BeginFrame(q.renderScale);
  // Cleared once per frame rather than per camera, so being drawn by one camera is enough to stay
  // visible.
  for (Renderer* r : Renderer::instances()) r->visible_ = false;
  for (Camera* cam : Camera::allCameras()) DrawCamera(*cam);
  d.EndScene();

  // Provider callbacks may add or remove providers: walk a snapshot.
  std::vector<std::function<void(DrawList2D&)>> fills;
  for (auto& [key, p] : providers_) fills.push_back(p.fill);
  for (auto& f : fills) f(overlay_);
  d.DrawOverlay(overlay_);
  stats_.overlayQuads = static_cast<int>(overlay_.quads.size());
  // Keeps the drawn list available after the frame. overlay_ receives the older list in exchange,
  // so the Clear has to follow the swap.
  std::swap(overlay_, lastOverlay_);
  overlay_.Clear();

  stats_.drawCalls = d.drawCalls;
  stats_.triangles = d.triangles;
  stats_.width = d.width();
  stats_.height = d.height();
  // Measured from the device's actual sizes, which may differ from the requested scale by
  // rounding.
  stats_.renderScale = static_cast<float>(d.sceneWidth()) / static_cast<float>(std::max(1, d.width()));
  d.Present();
  frameDrawn_ = true;
}

void RenderSystem::DrawCamera(Camera& cam) {
  GraphicsDevice& d = *device_;
  const Rect pr = cam.pixelRect();
  if (pr.width < 1 || pr.height < 1) return;
  ++stats_.cameras;
  const float sx = static_cast<float>(d.sceneWidth()) / static_cast<float>(d.width());
  const float sy = static_cast<float>(d.sceneHeight()) / static_cast<float>(d.height());
  // Rounds the edges, not the sizes, so neighbouring cameras meet exactly. At a scale of 0.5,
  // rects 0..5 and 5..10 become 0..3 and 3..5; rounding the widths would give 3 and 3, an overlap.
  const int x0 = static_cast<int>(std::lround(pr.x * sx)), y0 = static_cast<int>(std::lround(pr.y * sy));
  const int x1 = static_cast<int>(std::lround((pr.x + pr.width) * sx));
  const int y1 = static_cast<int>(std::lround((pr.y + pr.height) * sy));
  d.SetViewport(x0, y0, x1 - x0, y1 - y0);

  const Matrix4x4 vp = cam.viewProjection();
  const Vector3 camPos = cam.transform()->position();
  Light* sun = Light::sun();
  SceneLighting L;
  // Without a sun, the direction and light colour keep SceneLighting's defaults.
  if (sun) {
    L.toLight = -sun->transform()->forward();
    L.lightColor = sun->color * std::max(0.0f, sun->intensity);
  }
  const RenderSettings& settings = RenderSettings::Get();
  L.ambient = settings.ambientLight;
  L.fog = settings.fog;
  L.fogMode = settings.fogMode;
  L.fogColor = settings.fogColor;
  L.fogDensity = settings.fogDensity;
  L.fogStart = settings.fogStartDistance;
  L.fogEnd = settings.fogEndDistance;
  L.cameraPosition = camPos;
  d.SetLighting(L);

  switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
      if (const Material* sky = settings.skybox.get()) {
        // DrawSky supplies the colour, so only depth is cleared.
        d.Clear(false, {}, true);
        d.DrawSky(*sky, glm::inverse(vp), L.toLight, sun ? L.lightColor : Color::black());
      } else {
        d.Clear(true, cam.backgroundColor, true);
      }
      break;
    case CameraClearFlags::SolidColor: d.Clear(true, cam.backgroundColor, true); break;
    case CameraClearFlags::Depth: d.Clear(false, {}, true); break;
    case CameraClearFlags::Nothing: break;
  }

  const auto planes = Camera::FrustumPlanes(vp);
  // The nearer limit wins: a far plane of 500 on the Low level gives 120.
  const float reach = std::min(cam.farClipPlane, QualitySettings::current().drawDistance);
  std::vector<Item> opaque, blended;
  for (Renderer* r : Renderer::instances()) {
    if (!IsLive(r)) continue;
    // The & 31 keeps the shift within the width of an int; layer 3 tests the mask's bit of value
    // 8.
    if (!(cam.cullingMask & (1 << (r->gameObject()->layer() & 31)))) continue;
    const Mesh* mesh = r->drawnMesh();
    const Material* mat = r->drawnMaterial();
    // Renderers with nothing to draw are dropped without counting as culled.
    if (!mesh || !mat || mesh->triangles.empty()) continue;
    const Bounds b = r->bounds();
    // Distance is taken to the box, not its centre, so a large object stays while its near side is
    // within reach.
    if (DistanceToBox(camPos, b) > reach || !BoxInFrustum(planes, b)) {
      ++stats_.renderersCulled;
      continue;
    }
    Item it{r, mesh, mat, r->transform()->localToWorldMatrix(), glm::length(b.center - camPos)};
    (mat->IsBlended() ? blended : opaque).push_back(it);
  }
  // Opaque renderers of one mesh whose materials draw alike (trees, rocks, a herd's bodies and
  // health bars) are drawn as instances of one call; depth testing makes their order free.
  struct Batch {
    const Mesh* mesh;
    const Material* material;
    std::vector<Matrix4x4> models;
  };
  std::vector<Batch> batches;
  for (const Item& it : opaque) {
    const_cast<Renderer*>(it.renderer)->visible_ = true;
    // A flattened matrix has no normal matrix: such a renderer is drawn on its own.
    const bool instanceable = instancing && std::abs(glm::determinant(glm::mat3(it.model))) > 1e-12f;
    Batch* into = nullptr;
    if (instanceable)
      for (Batch& b : batches)
        if (b.mesh == it.mesh && !b.models.empty() && (b.material == it.material || b.material->DrawsLike(*it.material))) {
          // The batch is drawn with its first item's material, which is why the materials must be
          // the same or draw alike.
          into = &b;
          break;
        }
    if (into) {
      into->models.push_back(it.model);
    } else if (instanceable) {
      batches.push_back({it.mesh, it.material, {it.model}});
    } else {
      d.DrawMesh(*it.mesh, it.model, vp, *it.material);
    }
  }
  for (const Batch& b : batches) {
    if (b.models.size() == 1)
      d.DrawMesh(*b.mesh, b.models[0], vp, *b.material);
    else
      d.DrawMeshInstanced(*b.mesh, b.models, vp, *b.material);
  }

  if (QualitySettings::current().shadows) {
    // Collects the blobs of this camera into one list, so they cost a single draw call.
    std::vector<Vertex> v;
    Material shadow(ShaderKind::Unlit);  // colour alpha below 1 puts it in the blended pass
    shadow.mainTexture = BlobTexture();
    shadow.color = {1, 1, 1, 0.5f};
    for (BlobShadow* s : BlobShadow::instances()) {
      if (!IsLive(s) || s->radius <= 0) continue;
      const Vector3 c = s->transform()->position() + Vector3(0, s->heightOffset, 0);
      const float rad = s->radius;
      const Bounds b(c, Vector3(rad * 2, 0.01f, rad * 2));
      if (DistanceToBox(camPos, b) > reach || !BoxInFrustum(planes, b)) continue;
      // An opacity of 0.8 becomes a vertex alpha of 1.6, which the material's 0.5 brings back to
      // 0.8.
      const Color col{1, 1, 1, Mathf::Clamp01(s->opacity) * 2.0f};  // the material halves it
      const Vertex a{c + Vector3(-rad, 0, -rad), Vec3::up, col, {0, 0}}, bb{c + Vector3(rad, 0, -rad), Vec3::up, col, {1, 0}},
          cc{c + Vector3(rad, 0, rad), Vec3::up, col, {1, 1}}, dd{c + Vector3(-rad, 0, rad), Vec3::up, col, {0, 1}};
      v.insert(v.end(), {a, bb, cc, a, cc, dd});
    }
    d.DrawTriangles(v, vp, shadow, true);
  }

  // Far to near, since blending needs what lies behind to be in place already. The stable sort
  // keeps items at equal distance in the order they were collected.
  std::stable_sort(blended.begin(), blended.end(), [](const Item& a, const Item& b) { return a.distance > b.distance; });
  for (const Item& it : blended) {
    d.DrawMesh(*it.mesh, it.model, vp, *it.material);
    const_cast<Renderer*>(it.renderer)->visible_ = true;
  }
  // Added per camera, so a renderer drawn by two cameras counts twice.
  stats_.renderersDrawn += static_cast<int>(opaque.size() + blended.size());

  // Weather last: it surrounds the camera, so it is nearer than almost everything.
  const Vector3 right = cam.transform()->right(), up = cam.transform()->up();
  for (ParticleSystem* ps : ParticleSystem::instances()) {
    if (!IsLive(ps) || ps->particles().empty()) continue;
    std::vector<Vertex> v;
    v.reserve(ps->particles().size() * 6);
    const float s = ps->effectiveSize();
    const Color head = ps->color;
    // The trailing end is transparent, so a streak fades out behind its drop.
    const Color tail{ps->color.r, ps->color.g, ps->color.b, 0};
    for (const Particle& p : ps->particles()) {
      if (glm::dot(p.position - camPos, cam.transform()->forward()) < 0) continue;
      if (ps->kind == ParticleKind::Rain) {
        const Vector3 dir = Vec3::Normalized(p.velocity);
        // Perpendicular to both the fall and the line to the camera, so the flat streak turns its
        // face to the viewer.
        Vector3 side = Vec3::Normalized(glm::cross(dir, camPos - p.position)) * ps->streakWidth;
        const Vector3 front = p.position, back = p.position - dir * s;
        const Vertex a{back - side, Vec3::up, tail, {0, 0}}, b{back + side, Vec3::up, tail, {1, 0}},
            c{front + side, Vec3::up, head, {1, 1}}, e{front - side, Vec3::up, head, {0, 1}};
        v.insert(v.end(), {a, b, c, a, c, e});
      } else {
        // Built from the camera's own axes, so flakes face the view; half the size goes to either
        // side of the centre.
        const Vector3 rx = right * s * 0.5f, uy = up * s * 0.5f;
        const Vertex a{p.position - rx - uy, Vec3::up, head, {0, 0}}, b{p.position + rx - uy, Vec3::up, head, {1, 0}},
            c{p.position + rx + uy, Vec3::up, head, {1, 1}}, e{p.position - rx + uy, Vec3::up, head, {0, 1}};
        v.insert(v.end(), {a, b, c, a, c, e});
      }
    }
    // Six vertices make one particle, so this leaves out those skipped behind the camera.
    stats_.particles += static_cast<int>(v.size() / 6);
    d.DrawTriangles(v, vp, ps->drawMaterial());
  }
}

// Gives an empty Bitmap until DrawFrame has finished once with a device attached.
Bitmap RenderSystem::ReadFrame() const { return device_ && frameDrawn_ ? device_->ReadFrame() : Bitmap{}; }

bool RenderSystem::SaveScreenshot(const std::filesystem::path& path, std::string* error) const {
  if (!device_ || !frameDrawn_) {
    if (error) *error = "no frame has been drawn";
    return false;
  }
  return WritePng(path, device_->ReadFrame(), error);
}

}  // namespace bf
