// The minimap in a corner of the HUD: a panel, north up (or turned with the view, `headingUp`),
// centred on the player's marker (its `target` transform), with a dot for each creature of the
// groups being hunted and for each extra marker. What lies farther than `worldRadius` from the
// player is pinned to the edge, `rimInset` inside it (clear of a frame drawn over the rim) and
// ringed in white, so the player always sees which way to go.
#pragma once

#include <vector>

#include "platform/engine/Math.h"
#include "platform/ui/Graphic.h"

namespace bf {

class Transform;

struct MinimapMarker {
  Ref<Transform> transform;
  Color color{1, 0.85f, 0.2f, 1};
};

class Minimap : public Graphic {
 public:
  static inline Published<Minimap> Instance;

  // The player's marker follows this transform.
  Ref<Transform> target;
  void SetTarget(Transform* t) { target = t; }

  // World units from the centre to the panel's edge.
  float worldRadius = 60.0f;
  // Creatures whose herd group (the species number) is listed here are shown; an empty list
  // shows none. `showAllCreatures` shows every live creature.
  std::vector<int> shownGroups;
  bool showAllCreatures = false;
  std::vector<MinimapMarker> markers;

  Color panelColor{0.08f, 0.12f, 0.1f, 0.72f};
  Color playerColor{0.3f, 0.85f, 1.0f, 1};
  Color creatureColor{0.95f, 0.25f, 0.2f, 1};
  float dotSize = 7.0f;  // canvas units
  float rimInset = 0;    // canvas units kept between a pinned dot and the panel's edge
  // Turned so that the view's heading (the main camera's, else the target's) is up; north is then
  // the tick on the rim.
  bool headingUp = false;

  // Where a world point lands on the panel, 0..1 each (0.5, 0.5 is the player; up is north, or
  // the view's heading with `headingUp`), pinned to the rim when out of range.
  Vector2 MapPoint(Vector3 world) const;
  // Whether a world point is out of range (its dot is pinned to the rim).
  bool Beyond(Vector3 world) const;
  // Degrees clockwise from north that the map's up points to (0 unless `headingUp`).
  float UpHeading() const;

  void Awake() override;
  void OnDestroy() override;
  void Populate(DrawList2D& out, const GraphicDraw& d) override;
};

}  // namespace bf
