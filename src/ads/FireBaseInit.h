// The one entry point through which the game sends analytics events.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace bf {

class FireBaseInit : public Component {
 public:
  static Published<FireBaseInit> instance;

  void Awake() override;
  // Sends the event named `custom` (no parameters) and writes the name to the log; never throws.
  void Custom_Analytics(const std::string& custom);
};

}  // namespace bf
