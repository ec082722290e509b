// A panel the controller may walk while it is shown (a pause or outcome screen in a mission, where
// the stick otherwise steers the animal): it holds the event system's controller navigation on
// from OnEnable to OnDisable.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class PadNavigationArea : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool holding_ = false;
};

}  // namespace bf
