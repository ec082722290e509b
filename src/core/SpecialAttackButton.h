// One slot of the menu's special-attack list: the attack's icon, name and damage, its padlock and
// its selection highlight.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class GameObject;
class Image;
class Text;

class SpecialAttackButton : public Component {
 public:
  Ref<Image> AttackImage;
  Ref<Text> AttackName;
  Ref<Text> AttackDamage;
  Ref<GameObject> LockImage;     // shown while the attack is not owned
  Ref<GameObject> SelectedIcon;  // shown on the selected slot
};

}  // namespace bf
