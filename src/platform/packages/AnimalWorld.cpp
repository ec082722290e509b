#include "platform/packages/AnimalWorld.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"

namespace bf {

AnimalWorld& AnimalWorld::Current() {
  Engine& engine = Engine::Get();
  if (auto* w = engine.GetSubsystem<AnimalWorld>()) return *w;
  return *engine.AddSubsystem(std::make_unique<AnimalWorld>());
}

void AnimalWorld::Add(Component* owner, Damageable* damageable, BodyKind kind, int group, float radius) {
  if (!owner) return;
  Remove(owner);
  entries_.push_back({BodyInfo{owner, damageable, kind, group, radius, {}}, RefBase(owner), owner->transform()});
  // Its own colliders are a moving body's: obstacle queries pass over them.
  if (GameObject* g = owner->gameObject())
    for (Collider* c : g->GetComponents<Collider>()) c->body = true;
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
  for (auto& b : snapshot_)
    if (b.owner == owner) b.radius = radius;
}

void AnimalWorld::SetGroup(Component* owner, int group) {
  for (auto& e : entries_)
    if (e.info.owner == owner) e.info.group = group;
  for (auto& b : snapshot_)
    if (b.owner == owner) b.group = group;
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
  const size_t n = entries_.size();
  positions_.resize(n);
  points_.resize(n);
  maxRadius_ = 0;
  // Every body's transform is read here, each from somewhere else in memory: asked for a few
  // bodies ahead.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n) entries_[i + kAhead].transform->PrefetchLayout();
    const Vector3 p = entries_[i].transform->position();
    positions_[i] = p;
    points_[i] = {p.x, p.z};
    maxRadius_ = std::max(maxRadius_, entries_[i].info.radius);
  }
  // Filed once to learn the grid's order, then again renumbered in it: the queries meet the same
  // bodies in the same order, read from memory in a row.
  grid_.Build(points_);
  const std::span<const uint32_t> order = grid_.order();
  snapshot_.resize(order.size());
  ordered_.resize(order.size());
  for (size_t k = 0; k < order.size(); ++k) {
    const size_t i = order[k];
    snapshot_[k] = entries_[i].info;
    snapshot_[k].position = positions_[i];
    ordered_[k] = points_[i];
  }
  grid_.Build(ordered_);
}

}  // namespace bf
