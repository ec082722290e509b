// The kit's pictures: the rounded box every panel and button is cut from, the selection frame, the
// padlock, round button faces and the level selection's icons and species badges. Each is painted
// once per run and shared by every screen made later.
#pragma once

#include <memory>
#include <string_view>

#include "platform/render/Texture.h"

namespace bf::kit {

// A white rounded rectangle (with a darker rim when `rim`), nine-sliced so it stretches to any box;
// tint it with the image colour. The default is the one every Box and button wears.
std::shared_ptr<Sprite> RoundedSprite(int radius = 16, bool rim = false);
// A rounded outline only (the selection frame).
std::shared_ptr<Sprite> FrameSprite(int radius = 14, int width = 5);
// A disc of `fill` in a ring of `rim` (round buttons, the joystick).
std::shared_ptr<Sprite> CircleSprite(Color fill, Color rim);
std::shared_ptr<Sprite> PadlockSprite();

// Level-type icons: a stopwatch (against the clock), a water drop (drink), a paw (every other hunt).
std::shared_ptr<Sprite> ClockIcon();
std::shared_ptr<Sprite> DropIcon();
std::shared_ptr<Sprite> PawIcon();
// The species' painted portrait in a round badge (species 0..10), as the objective rows show it.
std::shared_ptr<Sprite> SpeciesBadge(int species, std::string_view name);

}  // namespace bf::kit
