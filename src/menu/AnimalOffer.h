// What the showroom offers for an animal: how it is had (its price in coins, free, owned, or the
// player's own) and what its button does (buy it, choose it, or say that it is the one chosen).
// The offer is read from the catalogue every frame; the purchase and the choice are the menu
// manager's (MenuAnimals.cpp).
#pragma once

#include <optional>
#include <string>

#include "core/CharacterManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class Button;
class GameObject;
class Image;
class Text;

struct AnimalOffer {
  enum class Action { Buy, Choose, Selected };
  Action action = Action::Choose;
  int price = 0;        // coins, when the action is Buy
  std::string unlock;   // how the animal is had, under its name
  std::string caption;  // the button's text
};

// The offer for `animal`; `chosen` when it is the player's animal (the menu's spawned animal; a
// browsed, unlocked animal is selected for the missions but is not the player's own until chosen).
AnimalOffer OfferFor(const CharacterManager::Character& animal, bool chosen);

// The showroom's offer for the animal on show: the line under its name and the button that buys or
// chooses it (dimmed and not pressable once chosen).
class AnimalOfferView : public Component {
 public:
  Ref<Text> unlockText;
  Ref<Button> button;
  Ref<Text> caption;
  Ref<GameObject> coinIcon;  // on the button while it buys
  Color buyColor{1, 1, 1, 1}, chooseColor{1, 1, 1, 1}, selectedColor{1, 1, 1, 1};
  Color priceText{1, 1, 1, 1}, ownedText{1, 1, 1, 1};

  void OnEnable() override { Refresh(); }
  void LateUpdate() override { Refresh(); }
  void Refresh();

 private:
  struct Shown {
    int index;
    bool locked;
    int price;
    bool chosen;
    bool operator==(const Shown&) const = default;
  };
  std::optional<Shown> shown_;  // what the view was last written for
};

}  // namespace bf
