// What the skin picker and the showroom show beside the manager's own widgets: one tile per skin
// of the player's animal (swatch, padlock while not owned, price, highlight of the skin on
// preview), and the name and lock badge of the animal on the stand. Views only: they read the
// manager and the catalogue every frame and change nothing else.
#pragma once

#include <vector>

#include "platform/engine/Component.h"

namespace bf {

class GameObject;
class Image;
class Text;

class SkinPicker : public Component {
 public:
  struct Tile {
    Ref<GameObject> root;
    Ref<Image> swatch;
    Ref<GameObject> padlock;
    Ref<Text> price;
    Ref<GameObject> priceIcon;  // hidden once owned
    Ref<GameObject> selected;
  };
  std::vector<Tile> tiles;

  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  void Refresh();
};

class AnimalNameplate : public Component {
 public:
  Ref<Text> animalName;
  Ref<GameObject> lockedBadge;

  void LateUpdate() override;
};

}  // namespace bf
