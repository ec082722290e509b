#include "platform/packages/Minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalWorld.h"
#include "platform/packages/CreatureAI.h"
#include "platform/render/Camera.h"

namespace bf {

void Minimap::Awake() {
  Instance = this;
}

void Minimap::OnDestroy() {
  // A newer minimap may have taken over Instance, so only its current holder clears it.
  if (Instance.get() == this) Instance = nullptr;
}

float Minimap::UpHeading() const {
  if (!headingUp) return 0;
  Vector3 f{0, 0, 1};
  if (Camera* view = Camera::main())
    f = view->transform()->forward();
  else if (const Transform* t = target.get())
    f = t->forward();
  if (!(f.x * f.x + f.z * f.z > 1e-6f)) return 0;
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

namespace {

// The offset of `world` from the centre in map radii, turned so that `up` degrees is up.
Vector2 Offset(const Minimap& m, Vector3 world, float up) {
  const Transform* t = m.target.get();
  const Vector3 c = t ? t->position() : Vector3(0);
  const float r = m.worldRadius > 0 && std::isfinite(m.worldRadius) ? m.worldRadius : 60.0f;
  Vector2 d{(world.x - c.x) / r, (world.z - c.z) / r};
  if (up != 0) {
    const float a = up * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
    d = {d.x * cs - d.y * sn, d.x * sn + d.y * cs};
  }
  return d;
}

}  // namespace

Vector2 Minimap::MapPoint(Vector3 world) const {
  Vector2 d = Offset(*this, world, UpHeading());
  if (!std::isfinite(d.x) || !std::isfinite(d.y)) return {0.5f, 0.5f};
  // Beyond the rim the dot stays on the rim, in its true direction.
  const float len = std::max(std::abs(d.x), std::abs(d.y));
  if (len > 1) d /= len;
  return {0.5f + d.x * 0.5f, 0.5f + d.y * 0.5f};
}

bool Minimap::Beyond(Vector3 world) const {
  const Vector2 d = Offset(*this, world, UpHeading());
  return std::isfinite(d.x) && std::isfinite(d.y) && std::max(std::abs(d.x), std::abs(d.y)) > 1;
}

void Minimap::Populate(DrawList2D& out, const GraphicDraw& d) {
  const Rect r = d.screen;
  if (r.width <= 0 || r.height <= 0) return;
  auto quad = [&](Rect q, Color c) {
    c.a *= d.alpha;
    out.quads.push_back(Quad2D{q, nullptr, {0, 0, 1, 1}, c, d.clip});
  };
  quad(r, panelColor * color);
  const float dot = dotSize * d.scale;
  const float inset = std::clamp(rimInset * d.scale, 0.0f, std::min(r.width, r.height) * 0.25f);
  // A square dot of `size` centred where a dot of `placed` at `uv` lies inside the inset.
  auto dotAt = [&](Vector2 uv, Color c, float size, float placed = 0) {
    const float keep = (placed > 0 ? placed : size) * 0.5f, half = size * 0.5f;
    const float x = std::clamp(r.x + uv.x * r.width, r.x + inset + keep, r.x + r.width - inset - keep);
    const float y = std::clamp(r.y + uv.y * r.height, r.y + inset + keep, r.y + r.height - inset - keep);
    quad({x - half, y - half, size, size}, c);
  };
  // A north tick on the rim (at the top edge when north is up).
  const float up = UpHeading();
  {
    const float a = -up * Mathf::Deg2Rad;
    Vector2 n{std::sin(a), std::cos(a)};
    n /= std::max(std::abs(n.x), std::abs(n.y));
    dotAt({0.5f + n.x * 0.5f, 0.5f + n.y * 0.5f}, Color{1, 1, 1, 0.85f}, dot * 1.1f);
  }

  auto wanted = [this](int group) {
    return showAllCreatures || std::find(shownGroups.begin(), shownGroups.end(), group) != shownGroups.end();
  };
  if (showAllCreatures || !shownGroups.empty()) {
    AnimalWorld::Current().ForEach([&](const BodyInfo& b) {
      if (b.kind != BodyKind::Creature || !wanted(b.group) || !b.damageable || !b.damageable->IsAlive())
        return;
      const Vector3 p = b.owner->transform()->position();
      if (Beyond(p)) dotAt(MapPoint(p), Color{1, 1, 1, 1}, dot + 3 * d.scale, dot);  // a pinned dot is ringed
      dotAt(MapPoint(p), creatureColor, dot);
    });
  }
  for (const MinimapMarker& m : markers)
    if (const Transform* t = m.transform.get()) dotAt(MapPoint(t->position()), m.color, dot);

  if (const Transform* t = target.get()) {
    dotAt({0.5f, 0.5f}, playerColor, dot * 1.4f);
    // A nose dot ahead of the marker shows the heading.
    Vector3 f = t->forward();
    Vector2 h{f.x, f.z};
    if (up != 0) {
      const float a = up * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
      h = {h.x * cs - h.y * sn, h.x * sn + h.y * cs};
    }
    if (glm::length(h) > 1e-3f) {
      h = glm::normalize(h);
      dotAt({0.5f + h.x * dot * 1.2f / r.width, 0.5f + h.y * dot * 1.2f / r.height}, Color{1, 1, 1, 1},
            dot * 0.6f);
    }
  }
}

}  // namespace bf
