#include "platform/packages/WorldHealthBar.h"

#include "platform/engine/GameObject.h"
#include "platform/packages/CreatureAI.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace bf {

namespace {

std::shared_ptr<Mesh> BarQuad() {
  // A quad whose left edge is at x = 0, so scaling x shrinks it towards the left end.
  static std::weak_ptr<Mesh> cache;
  // The weak cache lets bars share one mesh while any of them holds it, and lets it go with the
  // last.
  if (auto m = cache.lock()) return m;
  auto m = std::make_shared<Mesh>();
  m->name = "HealthBarQuad";
  m->vertices = {{0, -0.5f, 0}, {1, -0.5f, 0}, {1, 0.5f, 0}, {0, 0.5f, 0}};
  m->normals.assign(4, Vector3(0, 0, -1));
  m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  m->triangles = {0, 2, 1, 0, 3, 2};
  cache = m;
  return m;
}

MeshRenderer* AddQuad(GameObject* g, Color c) {
  g->AddComponent<MeshFilter>()->sharedMesh = BarQuad();
  auto* r = g->AddComponent<MeshRenderer>();
  r->sharedMaterial = std::make_shared<Material>(ShaderKind::Unlit, c);
  r->castShadows = false;
  return r;
}

}  // namespace

CreatureAI* WorldHealthBar::creature() const {
  return creature_.Get(this);
}

bool WorldHealthBar::barVisible() const {
  Transform* b = bar_.get();
  return b && b->gameObject()->activeSelf();
}

void WorldHealthBar::Start() {
  if (!bar_) Build();
}

void WorldHealthBar::Build() {
  GameObject* bar = GameObject::Create("HealthBar", transform());
  bar->transform()->SetLocalPosition({0, height, 0});
  GameObject* back = GameObject::Create("Back", bar->transform());
  back->transform()->SetLocalPosition({-size.x * 0.5f - 0.03f, 0, 0.01f});
  back->transform()->SetLocalScale({size.x + 0.06f, size.y + 0.06f, 1});
  AddQuad(back, Color{0.05f, 0.05f, 0.05f, 1});
  GameObject* fill = GameObject::Create("Fill", bar->transform());
  fill->transform()->SetLocalPosition({-size.x * 0.5f, 0, 0});
  fill->transform()->SetLocalScale({size.x, size.y, 1});
  fillRenderer_ = AddQuad(fill, Color{0.2f, 0.85f, 0.25f, 1});
  bar_ = bar->transform();
  fill_ = fill->transform();
  barShown_ = bar->activeSelf();
  drawnFraction_ = -1;
}

void WorldHealthBar::LateUpdate() {
  Transform* bar = bar_.get();
  Transform* fill = fill_.get();
  if (!bar || !fill) return;
  CreatureAI* ai = creature();
  const bool alive = ai && ai->IsAlive();
  // Only this component shows and hides its bar: what it last set is what the bar shows.
  if (barShown_ != alive) bar->gameObject()->SetActive(barShown_ = alive);
  if (!alive) {
    shown_ = 0;
    return;
  }
  shown_ = ai->healthFraction();
  if (ai->resting()) return;  // far away and calm: placed when it next moves
  // Kept upright over the animal whatever it does (a falling body would tilt a child bar), and
  // facing the camera; out of its sight the bar waits.
  const Vector3 at = transform()->position() + Vector3(0, height, 0);
  Camera* cam = Camera::main();
  if (cam && !cam->MaySee(at, std::max(size.x, size.y))) return;
  bar->SetPosition(at);
  if (cam) bar->SetRotation(cam->transform()->rotation());
  // The fill changes with the health only: most frames it is drawn as it was.
  if (shown_ == drawnFraction_ && size == drawnSize_) return;
  drawnFraction_ = shown_;
  drawnSize_ = size;
  fill->SetLocalScale({std::max(size.x * shown_, 1e-4f), size.y, 1});
  if (MeshRenderer* r = fillRenderer_.get()) {
    const Color full{0.2f, 0.85f, 0.25f, 1}, empty{0.9f, 0.15f, 0.1f, 1};
    const float t = shown_;
    r->material()->color = {empty.r + (full.r - empty.r) * t, empty.g + (full.g - empty.g) * t,
                            empty.b + (full.b - empty.b) * t, 1};
  }
}

}  // namespace bf
