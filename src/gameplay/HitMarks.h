// Marks where the player's attacks land: a short burst at the opponent and its damage as a number
// that rises and fades, drawn on the display over the point hit.
#pragma once

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class GameObject;

class HitMarks : public Component {
 public:
  static Published<HitMarks> Instance;

  float lifetime = 0.9f;    // real seconds a number stays up
  float rise = 70.0f;       // canvas units it climbs over its life
  float markTime = 0.25f;   // how long the burst shows
  int fontSize = 30;

  // A hit of `amount` at `world` (the opponent's position; the mark sits above it).
  void Show(Vector3 world, float amount);

  struct Popup {
    Ref<GameObject> number, mark;
    Vector3 world{0};
    float age = 0;
  };
  const std::vector<Popup>& popups() const { return popups_; }

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  std::vector<Popup> popups_;
};

}  // namespace bf
