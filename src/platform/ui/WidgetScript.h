// Scripted input aimed at widgets by object path ("Canvas/Panel/Play Button"), for the headless
// host and tests: the pointer goes to the centre of the widget's laid-out rectangle, so the press
// travels the same way as a player's (event system, topmost target, 3D world behind).
#pragma once

#include <optional>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/input/InputScript.h"

namespace bf {

// The centre of the widget in screen pixels after a fresh layout; empty when the path names no
// active UI object.
std::optional<Vector2> WidgetCenter(std::string_view path);
// Presses now and releases next frame (mouse, or a finger with `finger` >= 0). False, with no
// input sent, when the widget is not there.
bool ClickWidget(InputScript& script, std::string_view path, int finger = -1);

}  // namespace bf
