/*
 * Turns world positions into flat quads on a map panel. Populate appends the panel, the north
 * tick, creatures, extra markers and the player's marker in that order; creature and marker dots
 * get their place from MapPoint, which measures from target. Creatures are read from AnimalWorld
 * on every call, so nothing about them is kept between draws.
 */
#include "platform/packages/Minimap.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalWorld.h"
#include "platform/packages/CreatureAI.h"

namespace bf {

void Minimap::Awake() {
  Instance = this;
}

void Minimap::OnDestroy() {
  // A newer minimap may have taken over Instance, so only its current holder clears it.
  if (Instance.get() == this) Instance = nullptr;
}

Vector2 Minimap::MapPoint(Vector3 world) const {
  const Transform* t = target.get();
  const Vector3 c = t ? t->position() : Vector3(0);
  const float r = worldRadius > 0 && std::isfinite(worldRadius) ? worldRadius : 60.0f;
  Vector2 d{(world.x - c.x) / r, (world.z - c.z) / r};
  if (!std::isfinite(d.x) || !std::isfinite(d.y)) return {0.5f, 0.5f};
  // Beyond the rim the dot stays on the rim, in its true direction.
  const float len = std::max(std::abs(d.x), std::abs(d.y));
  // Dividing both axes by the larger keeps the direction: with a radius of 60, a point 120 east
  // and 60 north gives (2, 1), then (1, 0.5), and lands at (1, 0.75).
  if (len > 1) d /= len;
  return {0.5f + d.x * 0.5f, 0.5f + d.y * 0.5f};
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
  auto dotAt = [&](Vector2 uv, Color c, float size) {
    const float half = size * 0.5f;
    // The centre of a rim dot is pulled in by half its size, so the whole square stays on the
    // panel.
    const float x = std::clamp(r.x + uv.x * r.width, r.x + half, r.x + r.width - half);
    const float y = std::clamp(r.y + uv.y * r.height, r.y + half, r.y + r.height - half);
    quad({x - half, y - half, size, size}, c);
  };
  // A north tick at the top edge.
  quad({r.x + r.width * 0.5f - dot * 0.2f, r.y + r.height - dot * 1.2f, dot * 0.4f, dot * 1.2f},
       Color{1, 1, 1, 0.8f});

  auto wanted = [this](int group) {
    return showAllCreatures || std::find(shownGroups.begin(), shownGroups.end(), group) != shownGroups.end();
  };
  if (showAllCreatures || !shownGroups.empty()) {
    AnimalWorld::Current().ForEach([&](const BodyInfo& b) {
      if (b.kind != BodyKind::Creature || !wanted(b.group) || !b.damageable || !b.damageable->IsAlive())
        return;
      dotAt(MapPoint(b.owner->transform()->position()), creatureColor, dot);
    });
  }
  for (const MinimapMarker& m : markers)
    if (const Transform* t = m.transform.get()) dotAt(MapPoint(t->position()), m.color, dot);

  if (const Transform* t = target.get()) {
    dotAt({0.5f, 0.5f}, playerColor, dot * 1.4f);
    // A nose dot ahead of the marker shows the heading.
    Vector3 f = t->forward();
    Vector2 h{f.x, f.z};
    // Looking straight up or down leaves no ground heading, and normalizing a zero vector would
    // give NaN.
    if (glm::length(h) > 1e-3f) {
      h = glm::normalize(h);
      dotAt({0.5f + h.x * dot * 1.2f / r.width, 0.5f + h.y * dot * 1.2f / r.height}, Color{1, 1, 1, 1},
            dot * 0.6f);
    }
  }
}

}  // namespace bf
