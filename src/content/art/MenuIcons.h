// The menu's small pictures, painted in code and kept in the picture library: the coin and the
// diamond of the wallet and the prices, and the browse chevrons (panels and
// padlocks are the widget kit's, content/ui/KitArt).
#pragma once

#include <memory>

#include "platform/render/Texture.h"

namespace bf::art {

std::shared_ptr<Sprite> Coin();
std::shared_ptr<Sprite> Diamond();
// A left or right chevron for the browse buttons.
std::shared_ptr<Sprite> Arrow(bool right);

}  // namespace bf::art
