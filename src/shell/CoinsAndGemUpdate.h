// Shows the stored coin and diamond totals each time its object becomes active.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class Text;

class CoinsAndGemUpdate : public Component {
 public:
  int coins = 0;
  int diamonds = 0;
  Ref<Text> coinText;
  Ref<Text> diamondText;

  void OnEnable() override { UpdateTextsFunc(); }
  void UpdateTextsFunc();
};

}  // namespace bf
