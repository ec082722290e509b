// One row of the objective list: the species icon and the objective text.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class Image;
class Text;

class QuestInfo : public Component {
 public:
  Ref<Image> AnimalImage;
  Ref<Text> KillDescription;
};

}  // namespace bf
