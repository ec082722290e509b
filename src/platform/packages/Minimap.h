// The minimap in a corner of the HUD: a round-cornered panel, north up, centred on the player's
// marker (its `target` transform), with a dot for each creature of the groups being hunted and
// for each extra marker. What lies farther than `worldRadius` from the player is pinned to the
// edge, so the player always sees which way to go.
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

  // Where a world point lands on the panel, 0..1 each (0.5, 0.5 is the player; +z is up).
  Vector2 MapPoint(Vector3 world) const;

  void Awake() override;
  void OnDestroy() override;
  void Populate(DrawList2D& out, const GraphicDraw& d) override;
};

}  // namespace bf
