#include "platform/packages/AnimalWorld.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace bf {

AnimalWorld& AnimalWorld::Current() {
  Engine& engine = Engine::Get();
  if (auto* w = engine.GetSubsystem<AnimalWorld>()) return *w;
  return *engine.AddSubsystem(std::make_unique<AnimalWorld>());
}

void AnimalWorld::Add(Component* owner, Damageable* damageable, BodyKind kind, int group, float radius) {
  if (!owner) return;
  Remove(owner);
  entries_.push_back({BodyInfo{owner, damageable, kind, group, radius, {}}, RefBase(owner)});
  dirty_ = playersDirty_ = true;
}

void AnimalWorld::Remove(Component* owner) {
  size_t before = entries_.size();
  std::erase_if(entries_, [owner](const Entry& e) { return e.info.owner == owner || !e.ref.alive(); });
  if (entries_.size() != before) dirty_ = playersDirty_ = true;
}

void AnimalWorld::SetRadius(Component* owner, float radius) {
  for (auto& e : entries_)
    if (e.info.owner == owner) e.info.radius = radius;
  for (auto& e : snapshot_)
    if (e.info.owner == owner) e.info.radius = radius;
}

void AnimalWorld::SetGroup(Component* owner, int group) {
  for (auto& e : entries_)
    if (e.info.owner == owner) e.info.group = group;
  for (auto& e : snapshot_)
    if (e.info.owner == owner) e.info.group = group;
}

Component* AnimalWorld::Player() {
  for (auto& e : entries_)
    if (e.info.kind == BodyKind::Player && e.ref.alive()) return e.info.owner;
  return nullptr;
}

const BodyInfo* AnimalWorld::NearestPlayer(Vector3 p) {
  // Asked by every creature as it thinks: the players are looked for among all bodies only when
  // the set changes.
  if (playersDirty_) {
    players_.clear();
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].info.kind == BodyKind::Player) players_.push_back(i);
    playersDirty_ = false;
  }
  const BodyInfo* best = nullptr;
  float bestD = Mathf::Infinity;
  for (size_t i : players_) {
    const Entry& e = entries_[i];
    if (!e.ref.alive()) continue;
    const Vector3 q = e.info.owner->transform()->position();
    const float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
    if (d < bestD) bestD = d, best = &e.info;
  }
  return best;
}

Damageable* AnimalWorld::PlayerDamageable() {
  for (auto& e : entries_)
    if (e.info.kind == BodyKind::Player && e.ref.alive()) return e.info.damageable;
  return nullptr;
}

void AnimalWorld::Refresh() {
  long long frame = Engine::Get().time.frameCount;
  if (!dirty_ && frame == builtFrame_) return;
  builtFrame_ = frame;
  dirty_ = false;
  if (std::erase_if(entries_, [](const Entry& e) { return !e.ref.alive(); }) > 0) playersDirty_ = true;
  snapshot_ = entries_;
  points_.resize(snapshot_.size());
  maxRadius_ = 0;
  for (size_t i = 0; i < snapshot_.size(); ++i) {
    Vector3 p = snapshot_[i].info.owner->transform()->position();
    snapshot_[i].info.position = p;
    points_[i] = {p.x, p.z};
    maxRadius_ = std::max(maxRadius_, snapshot_[i].info.radius);
  }
  grid_.Build(points_);
}

}  // namespace bf
