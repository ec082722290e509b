// The banner that tells the player that progress is not being saved, and why in one line (a
// read-only folder, another copy running, a damaged file, a failing disk). The menu and the mission
// each add one; it shows whenever the store reports a problem, until the player dismisses it.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace bf {

class GameObject;
class Text;

class SaveNotice : public Component {
 public:
  static constexpr const char* kTitle = "Progress could not be saved";

  Ref<GameObject> banner;
  Ref<Text> reason;

  // Builds the notice on a canvas of its own, above the scene's UI, in the scene being built: a
  // banner `width` wide (canvas units of 1280x720) centred at `position` from the bottom centre,
  // where the scene has room for it.
  static SaveNotice* Add(float width = 600, Vector2 position = {0, 14});

  void Update() override;
  // Hides the notice for the rest of the run; a different problem later shows it again.
  void Dismiss();

  // The problem the player dismissed last (process-wide, so a later scene keeps it dismissed).
  static inline std::string dismissed;
};

}  // namespace bf
