// One row of the objective list: the species icon and the objective text with its count.
#pragma once

#include <string>

#include "levels/LevelManager.h"
#include "platform/engine/Component.h"

namespace bf {

class Image;
class Text;

class QuestInfo : public Component {
 public:
  Ref<Image> AnimalImage;
  Ref<Text> KillDescription;

  // The row's text: the objective and how far it has come, "Kill 2 Gazelle 1/2"; kills beyond
  // the objective's count show as done, never as more than it asks.
  static std::string RowText(const LevelManager::Opponent& objective, int killed);
};

}  // namespace bf
