// Put on the game's consent question: while it is shown the advertising SDK keeps every banner off
// the screen, as consent platforms require.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class ConsentQuestion : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace bf
