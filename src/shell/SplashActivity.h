// The splash scene's start-up: brings the stored progress into shape once per start of the game,
// then, after the app-open advert's window, hands over to the main menu.
#pragma once

#include "platform/engine/Component.h"

namespace bf {

class SplashActivity : public Component {
 public:
  void Start() override;

 private:
  Routine LoadMenu();
};

}  // namespace bf
