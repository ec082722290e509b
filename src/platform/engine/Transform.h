// Position, rotation and scale of a game object in its parent's space, and the hierarchy itself.
// Children keep their own order (sibling index); world values are derived from the parent chain
// and kept until the layout of this transform or of one above it changes.
#pragma once

#include <cstring>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Prefetch.h"

namespace bf {

class CloneRecorder;
class GameObject;
GameObject* CloneTree(const GameObject& original, Transform* parent, CloneRecorder& rec);

class Transform : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other);  // copies the local layout only; the hierarchy is rebuilt by the cloner
  ~Transform() override;

  // Local layout.
  Vector3 localPosition() const { return localPosition_; }
  // A setter given the value the transform already holds (to the bit) changes nothing: its
  // world layout, and so its layoutChanges(), stay as they are.
  void SetLocalPosition(Vector3 p) { Assign(localPosition_, p); }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) { Assign(localRotation_, glm::normalize(q)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) { Assign(localScale_, s); }
  Vector3 localEulerAngles() const { return Quat::ToEuler(localRotation_); }
  void SetLocalEulerAngles(Vector3 e) { Assign(localRotation_, Quat::Euler(e)); }

  // World layout.
  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return Quat::ToEuler(rotation()); }
  void SetEulerAngles(Vector3 e) { SetRotation(Quat::Euler(e)); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vec3::forward; }
  Vector3 right() const { return rotation() * Vec3::right; }
  Vector3 up() const { return rotation() * Vec3::up; }
  void SetForward(Vector3 f) { SetRotation(Quat::LookRotation(f)); }

  // Changes whenever this transform's world layout may have changed (its own or an ancestor's move):
  // equal counts mean the same world matrix, without comparing it.
  uint32_t layoutChanges() const { return layoutChanges_; }
  // Asks memory for the local layout, the count and the world matrix ahead of reading them, for
  // sweeps over thousands of transforms that no cache holds.
  void PrefetchLayout() const {
    const char* from = reinterpret_cast<const char*>(&localPosition_);
    Prefetch(from, static_cast<size_t>(reinterpret_cast<const char*>(&world_ + 1) - from));
  }

  const Matrix4x4& localToWorldMatrix() const {
    if (worldStale_) UpdateWorld();
    return world_;
  }
  // Kept with the world matrix: every creature placed under a spawn point asks its parent for it
  // each time it moves.
  const Matrix4x4& worldToLocalMatrix() const {
    const Matrix4x4& m = localToWorldMatrix();
    if (inverseStale_) {
      inverse_ = glm::inverse(m);
      inverseStale_ = false;
    }
    return inverse_;
  }
  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return glm::inverse(rotation()) * d; }

  void Translate(Vector3 d, bool worldSpace = false);
  void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 target, Vector3 worldUp = Vec3::up);
  void LookAt(const Transform& target, Vector3 worldUp = Vec3::up) { LookAt(target.position(), worldUp); }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform* root();
  // worldPositionStays keeps the world layout (the local one changes); false keeps the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  // The child at `index` in sibling order, or null when out of range.
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  // Direct child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* other) const;
  void DetachChildren();

 private:
  friend class GameObject;
  friend class Engine;
  friend GameObject* CloneTree(const GameObject& original, Transform* parent, CloneRecorder& rec);
  // The world values of this transform and everything under it are out of date. A stale
  // transform's children are stale too, so the walk stops where it meets one; and it does not
  // start when no child has worked out its world values since the last walk (a creature's root
  // moves every frame, while its parts are only placed when somebody looks at them).
  void Moved() {
    if (!worldStale_) MarkStale();
  }
  template <typename T>
  void Assign(T& field, const T& value) {
    if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
    field = value;
    Moved();
  }
  void MarkStale();
  void UpdateWorld() const;

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable bool worldStale_ = true;
  mutable bool freshChild_ = false;  // a child's world values were worked out since the last walk
  uint32_t layoutChanges_ = 0;
  mutable Matrix4x4 world_{1.0f};
  mutable bool inverseStale_ = true;
  mutable Matrix4x4 inverse_{1.0f};
  mutable Quaternion worldRotation_{1, 0, 0, 0};
  mutable Vector3 worldScale_{1, 1, 1};
};

}  // namespace bf
