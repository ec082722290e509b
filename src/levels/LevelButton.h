// One button of the level list: its label, lock and selection marks, its level-type icon and the
// level it stands for. The level screen fills these in when it makes the button from its template;
// the mode pages (LevelModeTabs) light its stars and its mark of the level to play next.
#pragma once

#include <vector>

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
  std::vector<Ref<Image>> Stars;  // the level's stars, left to right; the earned ones are lit
  Ref<GameObject> StarRow;        // the stars' row, hidden on a locked level
  Ref<GameObject> NextIcon;       // the "NEXT" tag on the level to play next
  Ref<Image> NextGlow;            // the glow around that level's button
};

}  // namespace bf
