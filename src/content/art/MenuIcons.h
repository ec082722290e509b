// The menu's small pictures, painted in code and kept in the picture library: the coin and the
// diamond of the wallet and the prices, the padlock of what is still locked, the rounded panel and
// the browse chevrons.
#pragma once

#include <memory>

#include "platform/render/Texture.h"

namespace bf::art {

std::shared_ptr<Sprite> Coin();
std::shared_ptr<Sprite> Diamond();
std::shared_ptr<Sprite> Padlock();
// White rounded rectangle, nine-sliced: tint it for panels and buttons.
std::shared_ptr<Sprite> Rounded();
// A left or right chevron for the browse buttons.
std::shared_ptr<Sprite> Arrow(bool right);

}  // namespace bf::art
