/*
 * Turns camera settings and the object's transform into matrices, rays, screen points and
 * visibility answers. The viewport comes from the normalised rect and the current engine's screen
 * size; it sets the aspect ratio, which feeds the projection and so everything built on
 * viewProjection. Two results are kept between calls: the main camera, checked against change
 * counters, and the frustum planes of MaySee, checked against frame, pose, reach and field of
 * view.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineLocal.h"
#include "platform/engine/GameObject.h"
#include "platform/render/QualitySettings.h"

namespace bf {

// Null counts as not live, and so does a component whose object has no scene or sits in the
// templates scene.
bool IsLive(const Component* c) {
  if (!c || !c->isActiveAndEnabled()) return false;
  const Scene* s = c->gameObject()->scene();
  return s && s->kind() != Scene::Kind::Templates;
}

namespace {
EngineLocal<Vector2> g_screen{1280.0f, 720.0f};  // each engine's screen, as its renderer last drew it
}

Vector2 Camera::screenSize() { return g_screen; }

void Camera::SetScreenSize(int width, int height) {
  // At least one pixel each way, so a 0 x 0 window is stored as 1 x 1.
  g_screen = Vector2{static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height))};
}

namespace {

// Grows whenever a camera may start or stop counting as live (enabled, disabled, destroyed), in any
// engine: a kept answer compares it, so a change elsewhere only costs a fresh look.
uint64_t g_cameraChanges = 1;

// The counter values at the time of the last search, with the camera it found.
struct MainCamera {
  uint64_t hierarchy = 0, tags = 0, cameras = 0;
  Camera* camera = nullptr;
};
EngineLocal<MainCamera> g_main;

bool IsMain(Camera* c) { return IsLive(c) && c->CompareTag("MainCamera"); }

}  // namespace

Camera::~Camera() { ++g_cameraChanges; }
void Camera::OnEnable() { ++g_cameraChanges; }
void Camera::OnDisable() { ++g_cameraChanges; }

Camera* Camera::main() {
  // Without an engine context there is no per-engine slot to keep the answer in, so every call
  // searches.
  if (!CurrentEngineContext()) return First(IsMain);
  MainCamera& kept = g_main.value();
  // The kept camera is looked at again too: a camera switched off before it woke sends no OnDisable.
  if (kept.hierarchy == HierarchyVersion::value && kept.tags == TagVersion::value &&
      kept.cameras == g_cameraChanges && (!kept.camera || IsMain(kept.camera)))
    return kept.camera;
  // A null result is kept too, so a scene with no main camera is not searched again until a
  // counter moves.
  kept = {HierarchyVersion::value, TagVersion::value, g_cameraChanges, First(IsMain)};
  return kept.camera;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : instances())
    if (IsLive(c)) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return out;
}

// Clamps the edges, not the size: x -0.5 with width 1 runs from 0 to 0.5, which is 640 pixels of a
// 1280 pixel screen.
Rect Camera::pixelRect() const {
  const Vector2 s = screenSize();
  const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return {x0 * s.x, y0 * s.y, std::max(0.0f, x1 - x0) * s.x, std::max(0.0f, y1 - y0) * s.y};
}

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The world is left-handed with +Z forward; GL's eye space looks down -Z, so mirror Z.
  const Transform* t = transform();
  // The object's scale is left out, so a scaled parent does not stretch the view.
  Matrix4x4 world = glm::translate(Matrix4x4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
  return glm::scale(Matrix4x4(1.0f), Vector3(1, 1, -1)) * glm::inverse(world);
}

std::array<Vector4, 6> Camera::FrustumPlanes(const Matrix4x4& vp) {
  // glm indexes columns; after the transpose m[i] is row i, and row 3 plus or minus another row
  // gives the planes of -w <= x, y, z <= w.
  const Matrix4x4 m = glm::transpose(vp);
  std::array<Vector4, 6> p = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (auto& q : p) q /= std::max(glm::length(Vector3(q)), 1e-12f);
  return p;
}

bool Camera::MaySee(Vector3 centre, float radius) const {
  const Engine* e = Engine::current();
  const long long frame = e ? e->time.frameCount : 0;
  const Matrix4x4& pose = transform()->localToWorldMatrix();
  const float reach = std::min(farClipPlane, QualitySettings::current().drawDistance);
  if (frame != sightFrame_ || pose != sightPose_ || reach != sightReach_ || fieldOfView != sightFov_) {
    sightPlanes_ = FrustumPlanes(viewProjection());
    sightPose_ = pose;
    sightFrame_ = frame;
    sightReach_ = reach;
    sightFov_ = fieldOfView;
  }
  // Comparisons with NaN are false, so a NaN centre would pass both tests below and count as
  // visible.
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z)) return false;
  if (glm::length(centre - Vector3(pose[3])) > reach + radius) return false;
  // With radius 2, a centre 1.5 outside a plane still passes and one 2.5 outside fails. Near the
  // frustum's corners a sphere that is just out of view can pass.
  for (const Vector4& p : sightPlanes_)
    if (glm::dot(Vector3(p), centre) + p.w < -radius) return false;
  return true;
}

Matrix4x4 Camera::projectionMatrix() const {
  // Keeps the matrix invertible for odd settings: near stays above zero, and far stays beyond
  // near.
  const float n = std::max(nearClipPlane, 1e-3f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  const float fov = Mathf::Clamp(fieldOfView, 1e-2f, 179.0f);
  return glm::perspective(fov * Mathf::Deg2Rad, aspect(), n, f);
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
  const Matrix4x4 inv = glm::inverse(viewProjection());
  const Vector2 ndc{v.x * 2 - 1, v.y * 2 - 1};
  // The same point is taken back from the near plane (z -1) and the far plane (z 1); the ray
  // starts on the near plane, not at the camera.
  Vector4 nearP = inv * Vector4(ndc, -1, 1), farP = inv * Vector4(ndc, 1, 1);
  const Vector3 a = Vector3(nearP) / nearP.w, b = Vector3(farP) / farP.w;
  return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(Vector3 p) const {
  const Rect r = pixelRect();
  if (r.width <= 0 || r.height <= 0) return Ray(transform()->position(), transform()->forward());
  return ViewportPointToRay({(p.x - r.x) / r.width, (p.y - r.y) / r.height, 0});
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
  const Vector4 clip = viewProjection() * Vector4(w, 1);
  // Behind the camera the division by a negative clip.w mirrors x and y, so callers need the sign
  // of this distance to tell.
  const float distance = glm::dot(w - transform()->position(), transform()->forward());
  if (std::abs(clip.w) < 1e-6f) return {0.5f, 0.5f, distance};
  return {(clip.x / clip.w + 1) * 0.5f, (clip.y / clip.w + 1) * 0.5f, distance};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
  const Vector3 v = WorldToViewportPoint(w);
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

}  // namespace bf
