// Small building blocks shared by the level-selection and settings panels: boxes, labels, buttons
// and the procedural pictures they show (rounded frames, level-type icons, species badges).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf::panelkit {

// The panels' palette.
inline constexpr Color kBackdrop{0.05f, 0.07f, 0.05f, 0.94f};
inline constexpr Color kCard{0.16f, 0.13f, 0.09f, 1.0f};
inline constexpr Color kCardEdge{0.55f, 0.42f, 0.22f, 1.0f};
inline constexpr Color kAccent{0.93f, 0.62f, 0.16f, 1.0f};
inline constexpr Color kGo{0.30f, 0.62f, 0.25f, 1.0f};
inline constexpr Color kIdle{0.34f, 0.31f, 0.27f, 1.0f};
inline constexpr Color kInk{0.97f, 0.94f, 0.86f, 1.0f};
inline constexpr Color kMuted{0.72f, 0.67f, 0.58f, 1.0f};

// A white rounded rectangle with a darker rim, nine-sliced so it stretches to any box; tint it
// with the image colour.
std::shared_ptr<Sprite> RoundedSprite(int radius = 14, bool rim = true);
// A rounded outline only (the selection frame).
std::shared_ptr<Sprite> FrameSprite(int radius = 14, int width = 5);

// Level-type icons: a stopwatch (against the clock), a water drop (drink), a paw (every other hunt).
std::shared_ptr<Sprite> ClockIcon();
std::shared_ptr<Sprite> DropIcon();
std::shared_ptr<Sprite> PawIcon();
std::shared_ptr<Sprite> PadlockIcon();
// The species' painted portrait in a round badge (species 0..10), as the objective rows show it.
std::shared_ptr<Sprite> SpeciesBadge(int species, std::string_view name);

// A UI object under `parent`, anchored at `at` (0..1 of the parent) with its pivot there.
GameObject* Node(std::string name, Transform* parent, Vector2 at, Vector2 size, Vector2 position = {0, 0});
// The same, stretched over the whole parent.
GameObject* FillNode(std::string name, Transform* parent);
Image* AddImage(GameObject* g, Color c, std::shared_ptr<Sprite> sprite = nullptr);
Text* AddText(GameObject* g, std::string text, int size, Color c, TextAnchor align = TextAnchor::MiddleCenter,
              FontStyle style = FontStyle::Normal);
// A rounded button with a centred label child named "Label".
Button* MakeButton(std::string name, Transform* parent, std::string label, Color colour, Vector2 at,
                   Vector2 size, Vector2 position = {0, 0}, int fontSize = 26);

}  // namespace bf::panelkit
