// One button of the level list: its label, lock and selection marks, its level-type icon and the
// level it stands for. The level screen fills these in when it makes the button from its template.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {

class LevelButton : public Component {
 public:
  Ref<GameObject> lockedImage;   // shown while the level is locked
  Ref<Text> LevelNumber;         // the button's label
  Ref<GameObject> SelectedIcon;  // shown on the selected level's button
  Ref<Image> LevelImage;         // the level-type icon
  int levelNum = 0;              // the level index, in the plain lists
};

}  // namespace bf
