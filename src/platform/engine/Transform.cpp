/*
 * Keeps a tree of local poses and works out world matrices, rotations and scales when they are
 * asked for. MarkStale flags a transform and those descendants whose cached world values were
 * still good; a later read goes through UpdateWorld, which takes the parent's matrix first and
 * builds on it. Setters that take world values convert them into the parent's space and store the
 * local result.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/GameObject.h"

namespace bf {

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

void Transform::MarkStale() {
  worldStale_ = true;
  ++layoutChanges_;
  // freshChild_ is set when a child computes its world values from this one. While it is false the
  // children are already stale, so moving a parent of 50 twice with no read in between walks them
  // once.
  if (!freshChild_) return;
  freshChild_ = false;
  for (Transform* c : children_)
    if (!c->worldStale_) c->MarkStale();
}

void Transform::UpdateWorld() const {
  const Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(Matrix4x4(1.0f), localScale_);
  if (parent_) {
    world_ = parent_->localToWorldMatrix() * local;
    parent_->freshChild_ = true;
    // Reads the parent's cached rotation directly, relying on the localToWorldMatrix call above to
    // have brought it up to date.
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
    // A plain product per axis: the shear that a turned child gets from an unevenly scaled parent
    // is not in it.
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  worldStale_ = false;
  inverseStale_ = true;
}

Vector3 Transform::position() const {
  if (!parent_) return localPosition_;
  // The parent's matrix times (p, 1) as glm sums it, term for term, without the fourth row: asked
  // many times a frame for each creature under its spawn point.
  const Matrix4x4& m = parent_->localToWorldMatrix();
  const Vector3 p = localPosition_;
  // glm indexes the column first, so m[3][r] is the translation: under an unrotated parent at x 10
  // with scale 2, local x 1 gives 2 * 1 + 10 = 12.
  auto row = [&](int r) { return (m[0][r] * p.x + m[1][r] * p.y) + (m[2][r] * p.z + m[3][r]); };
  return {row(0), row(1), row(2)};
}

void Transform::SetPosition(Vector3 p) {
  Assign(localPosition_, parent_ ? Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)) : p);
}

Quaternion Transform::rotation() const {
  if (!parent_) return localRotation_;
  if (worldStale_) UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
  q = glm::normalize(q);
  // Solves parent * local = q for local, so the inverse has to stand on the left.
  Assign(localRotation_, parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

Vector3 Transform::lossyScale() const {
  if (!parent_) return localScale_;
  if (worldStale_) UpdateWorld();
  return worldScale_;
}

Vector3 Transform::TransformPoint(Vector3 p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(Vector3 p) const { return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f)); }

void Transform::Translate(Vector3 d, bool worldSpace) {
  SetPosition(position() + (worldSpace ? d : TransformDirection(d)));
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
  Quaternion q = Quat::Euler(e);
  if (worldSpace) {
    // With q on the left the turn is about the world's axes; on the right, as below, about the
    // transform's own.
    SetRotation(q * rotation());
  } else {
    SetLocalRotation(localRotation_ * q);
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  Quaternion q = Quat::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 d = target - position();
  if (glm::length(d) > 1e-6f) SetRotation(Quat::LookRotation(d, worldUp));
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_ || newParent == this) return;
  if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
  // Taken before the links change, since all three depend on the old parent.
  const Vector3 wp = position();
  const Quaternion wr = rotation();
  const Vector3 ws = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  MarkStale();
  GameObject::HierarchyChanged();
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vec3::one;
    // World scale 6 under a parent of scale 2 becomes local 3; an axis on which the parent is 0
    // cannot be divided and takes the world value.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    MarkStale();
  }
  if (gameObject()) gameObject()->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  std::erase(v, this);
  // Clamped after the removal: among 3 children, 9 becomes 2, the last place, and -1 becomes 0.
  index = std::clamp(index, 0, static_cast<int>(v.size()));
  v.insert(v.begin() + index, this);
}

// Goes down one level per part, looking at direct children and taking the first of equal names. An
// empty path gives null, not this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty() && t) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_)
      if (c->gameObject() && c->gameObject()->name() == part) {
        next = c;
        break;
      }
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(t == this ? nullptr : t);
}

// True for the transform itself as well; a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::DetachChildren() {
  // A copy, because each SetParent call erases from children_.
  auto kids = children_;
  for (Transform* c : kids) c->SetParent(nullptr, true);
}

}  // namespace bf
