// Slides the compass strip of the gameplay screen so that its offset follows the heading of the
// view: the main camera's, or the player's animal's (its `target`) while there is no main camera.
// The mission hands it the animal once it is spawned; until then the strip stays where it is.
// It also moves a mark along the compass's window to the bearing of an `objective` (the nearest
// prey), pinned to the window's edge on the side to turn to while the bearing is out of view.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class RectTransform;
class Transform;

class Compass : public Component {
 public:
  Ref<RectTransform> CompassImage;
  // The player's animal.
  Ref<Transform> target;
  void SetTarget(Transform* t) { target = t; }

  // What the mark points at (empty: the mark is hidden), and the mark, a child centred in the window.
  Ref<Transform> objective;
  Ref<RectTransform> ObjectiveMark;
  float windowWidth = 360;   // canvas units of the window the mark moves in
  float degreesShown = 180;  // degrees of heading across it

  void Update() override;
  // Degrees from north (+z) clockwise (east +x), 0 up to 360.
  static float Heading(Transform* animal);
  // The ground bearing from `from` to `to`, degrees clockwise from north, 0 up to 360.
  static float Bearing(Vector3 from, Vector3 to);
  // How far `bearing` lies to the right of `heading`, in (-180, 180].
  static float Relative(float heading, float bearing);
  // The mark's offset from the window's centre for a bearing relative to the view, held at the
  // window's edges (half the width) when it is out of view.
  static float MarkOffset(float relative, float degreesShown, float windowWidth);
};

}  // namespace bf
