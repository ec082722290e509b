// Overrides what a layout group sees of one child: its preferred size, or leaves it out entirely.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float preferredWidth = -1;  // < 0: the child's own size
  float preferredHeight = -1;
};

}  // namespace bf
