// Small builders for the menu's widgets, so that every panel of the menu looks alike: rounded
// boxes, labels, buttons that play the click sound, bars and icons. Sizes and positions are in
// canvas units (1280x720 reference); `at` is the anchor and pivot inside the parent (0..1 each),
// `pos` the offset from it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/TextAnchor.h"

namespace bf {

class Button;
class GameObject;
class Image;
class MainMenuManager;
class Slider;
class Sprite;
class Text;
class Transform;

namespace menuui {

namespace colors {
inline constexpr Color panel{0.09f, 0.11f, 0.14f, 0.86f};
inline constexpr Color panelLight{0.17f, 0.2f, 0.25f, 0.95f};
inline constexpr Color dim{0, 0, 0, 0.6f};
inline constexpr Color accent{0.98f, 0.72f, 0.16f, 1};      // gold: coins, titles
inline constexpr Color go{0.27f, 0.68f, 0.3f, 1};           // play, buy, confirm
inline constexpr Color neutral{0.3f, 0.36f, 0.45f, 1};      // ordinary buttons
inline constexpr Color danger{0.75f, 0.25f, 0.22f, 1};
inline constexpr Color text{0.96f, 0.96f, 0.95f, 1};
inline constexpr Color muted{0.7f, 0.74f, 0.8f, 1};
inline constexpr Color diamond{0.45f, 0.75f, 1.0f, 1};
}  // namespace colors

// An empty element.
GameObject* Node(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos = {0, 0});
// A full-parent element.
GameObject* Fill(Transform* parent, std::string name);
// A rounded box of colour `c`.
Image* Box(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos, Color c);
// A picture (keeps the sprite's aspect).
Image* Icon(Transform* parent, std::string name, std::shared_ptr<Sprite> sprite, Vector2 at, Vector2 size,
            Vector2 pos = {0, 0});
Text* Label(Transform* parent, std::string name, std::string text, Vector2 at, Vector2 size, Vector2 pos, int fontSize,
            TextAnchor align = TextAnchor::MiddleLeft, Color c = colors::text, bool bold = false);
// A rounded button with a centred caption. With `clicks` each press plays the menu's click sound
// before `action` runs.
Button* MakeButton(Transform* parent, std::string name, std::string caption, Vector2 at, Vector2 size, Vector2 pos,
                   Color c, MainMenuManager* clicks, std::function<void()> action = {}, int fontSize = 24);
// A bar on a dark track, filled with `fill`.
Slider* Bar(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos, Color fill);
// A modal layer: a dimmed full-screen backdrop that catches presses, holding a centred box.
GameObject* Modal(Transform* parent, std::string name, Vector2 boxSize, Transform** box);
// The caption text of a button made by MakeButton.
Text* CaptionOf(Button* b);

// Stretches its element over the screen, from `fromX` (a fraction of the screen's width) to the right
// edge and over the whole height, whatever the size and scale of its parent: a backdrop that must
// reach the screen's edges although its layer is shrunk below a banner.
class CoverScreen : public Component {
 public:
  float fromX = 0;
  void LateUpdate() override;
};
// A full-screen backdrop of colour `c`, first under `parent`; it catches presses meant for what lies below.
Image* ScreenBackdrop(Transform* parent, Color c, float fromX = 0);

// Scales its canvas so that the whole 1280x720 reference fits the window: a wider window gets more
// room across, a taller one more room down (layouts made for the reference never run off the screen).
class FitReference : public Component {
 public:
  void Awake() override { Update(); }
  void Update() override;
};

}  // namespace menuui
}  // namespace bf
