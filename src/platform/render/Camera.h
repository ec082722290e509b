// A camera component: what part of the world is drawn into which part of the screen. Cameras are
// drawn in order of `depth`; Camera::main() is the first enabled one tagged "MainCamera".
#pragma once

#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/physics/Ray.h"
#include "platform/render/Tracked.h"

namespace bf {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component, public Tracked<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0, 0, 1, 1};  // viewport in screen fractions, origin bottom-left
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  float depth = 0;
  int cullingMask = ~0;  // bit per layer

  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;

  // Kept until a camera is enabled, disabled or destroyed, a tag changes or the hierarchy does:
  // every creature's pose and health bar ask for it each frame.
  static Camera* main();
  // Enabled cameras on active objects, in drawing order (depth, then creation).
  static std::vector<Camera*> allCameras();

  // The pixel size of the screen the cameras draw into: the renderer's target, else the last
  // size a host reported, else 1280x720.
  static Vector2 screenSize();
  static void SetScreenSize(int width, int height);

  Rect pixelRect() const;  // the viewport in screen pixels (rect clamped to the screen)
  float aspect() const;
  Matrix4x4 worldToCameraMatrix() const;  // view: looks down +Z of the transform
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 viewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }

  // Screen pixels (origin bottom-left; z ignored) to a world ray from the near plane.
  Ray ScreenPointToRay(Vector3 screenPoint) const;
  Ray ViewportPointToRay(Vector3 viewportPoint) const;
  // World to screen pixels; z is the distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;

  // The six planes (inward normals, unit length) bounding what a view-projection shows.
  static std::array<Vector4, 6> FrustumPlanes(const Matrix4x4& viewProjection);
  // Whether a sphere may be in view: inside the frustum and within the far plane and the quality
  // level's draw distance. For work that only shows (a walk cycle, a health bar) and can rest while
  // nobody looks. The planes are worked out once per frame, camera pose and lens.
  bool MaySee(Vector3 centre, float radius) const;

 private:
  mutable std::array<Vector4, 6> sightPlanes_{};
  mutable Matrix4x4 sightPose_{0.0f};
  mutable long long sightFrame_ = -1;
  mutable float sightReach_ = 0;
  mutable float sightFov_ = 0;
};

}  // namespace bf
