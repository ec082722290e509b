// Guides the player to the hunt: finds the nearest live animal of a species the mission still
// wants, floats a marker with its distance over it while it is on screen, and while it is off
// screen shows an arrow on a ring round the middle of the screen (clear of the display's panels)
// pointing the way to turn, with the distance. It also gives the compass that animal to mark.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class Compass;
class GameManager;
class Image;
class Mission;
class RectTransform;
class Sprite;
class Text;
class Transform;

class PreyMarker : public Component {
 public:
  Ref<GameManager> manager;
  Ref<Compass> compass;
  Ref<RectTransform> marker;  // over the prey; anchored at the canvas's bottom left
  Ref<Image> markerImage;
  std::shared_ptr<Sprite> markerDown, markerUp;  // over its head, or under its feet near the horizon
  Ref<Text> markerDistance;
  Ref<RectTransform> arrow;  // on the ring; anchored at the canvas's bottom left
  Ref<Image> arrowImage;
  Ref<Text> arrowDistance;
  // Arrow pictures by direction: picture k points k/n of a turn clockwise from straight up.
  std::vector<std::shared_ptr<Sprite>> arrowSprites;

  Vector2 ringRadii{240, 160};  // canvas units across and up
  Vector2 ringCentre{0, -20};   // from the middle of the screen
  float screenMargin = 48;      // a prey this close to the screen's edge counts as off screen
  float topClear = 60;        // the marker keeps under the compass at the top of the display,
  float topClearTimed = 122;  // and under the clock too in a timed mission

  struct Prey {
    Transform* transform = nullptr;
    float radius = 0;
    float distance = 0;  // ground metres from the point asked about
  };
  // Whether the mission still asks for kills of `species` (an objective of it is not done).
  static bool Wanted(const Mission& m, int species);
  // The live creature of a wanted species nearest to `from` (ground distance; the first to join
  // the world wins a tie), or an empty answer.
  static Prey NearestPrey(Vector3 from, const Mission& m);
  // The arrow's direction on the ring for a bearing `relative` degrees right of the view:
  // ahead is up, behind is down.
  static Vector2 RingDirection(float relative);
  // The picture for that direction among `n`.
  static int ArrowIndex(float relative, int n);

  Transform* prey() const { return prey_.get(); }
  bool preyOnScreen() const { return onScreen_; }
  bool markerBelow() const { return markerBelow_; }

  void LateUpdate() override;

 private:
  Ref<Transform> prey_;
  bool onScreen_ = false;
  bool markerBelow_ = false;
  int markerMetres_ = -1, arrowMetres_ = -1;  // the distances the two captions show
};

}  // namespace bf
