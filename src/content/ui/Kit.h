// The one kit every screen of the game is built with (the menu, its panels, the splash and the
// mission's display): canvases, boxes, labels, buttons, icons, bars, modals and padlocks, in one
// palette. Sizes and positions are in canvas units (1280x720 reference). Every builder takes its
// arguments in the same order: the parent, the object's name, what it shows (a text, a caption, a
// picture), then where it sits — `at` is the anchor and pivot inside the parent (0..1 each), `size`
// its size and `pos` the offset from the anchor — and last how it looks and what it does.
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

namespace kit {

// The palette.
namespace colors {
inline constexpr Color panel{0.09f, 0.11f, 0.14f, 0.86f};       // boxes over the game or the showroom
inline constexpr Color panelLight{0.17f, 0.2f, 0.25f, 0.95f};   // cells and cards inside a box
inline constexpr Color screen{0.05f, 0.07f, 0.09f, 0.97f};      // a view of its own over everything
inline constexpr Color dim{0, 0, 0, 0.6f};                      // behind a modal
inline constexpr Color track{0.02f, 0.03f, 0.05f, 0.85f};       // under a bar's fill
inline constexpr Color accent{0.98f, 0.72f, 0.16f, 1};          // gold: coins, titles, the chosen one
inline constexpr Color go{0.27f, 0.68f, 0.3f, 1};               // play, buy, confirm
inline constexpr Color neutral{0.3f, 0.36f, 0.45f, 1};          // ordinary buttons
inline constexpr Color danger{0.75f, 0.25f, 0.22f, 1};          // leave, decline, locked
inline constexpr Color text{0.96f, 0.96f, 0.95f, 1};
inline constexpr Color muted{0.7f, 0.74f, 0.8f, 1};
inline constexpr Color diamond{0.45f, 0.75f, 1.0f, 1};
inline constexpr Color health{0.85f, 0.2f, 0.18f, 1};
inline constexpr Color experience{0.3f, 0.62f, 0.98f, 1};
}  // namespace colors

// Anchors.
inline constexpr Vector2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f}, kCentre{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottom{0.5f, 0}, kBottomLeft{0, 0}, kBottomRight{1, 0};

// A root canvas on the 1280x720 reference, fitted to any window (FitReference), drawn in `order`.
GameObject* MakeCanvas(std::string name, int order = 0);
// An empty element; its pivot is `at`, or `pivot` where given.
GameObject* Node(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos = {0, 0});
GameObject* Node(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos, Vector2 pivot);
// A full-parent element.
GameObject* Fill(Transform* parent, std::string name);
// A rounded box of colour `c`.
Image* Box(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos, Color c);
// A flat rectangle of colour `c` that lets presses through (fills, rims, flashes).
Image* Plain(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos, Color c);
// A picture (keeps the sprite's aspect).
Image* Icon(Transform* parent, std::string name, std::shared_ptr<Sprite> sprite, Vector2 at, Vector2 size,
            Vector2 pos = {0, 0});
// The padlock on whatever is still locked.
Image* Padlock(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos = {0, 0});
// A text; names and numbers of any length shrink to stay inside their box.
Text* Label(Transform* parent, std::string name, std::string text, Vector2 at, Vector2 size, Vector2 pos, int fontSize,
            TextAnchor align = TextAnchor::MiddleLeft, Color c = colors::text, bool bold = false);
// A rounded button with a centred caption (the child "Caption"). With `clicks` each press plays the
// menu's click sound before `action` runs.
Button* MakeButton(Transform* parent, std::string name, std::string caption, Vector2 at, Vector2 size, Vector2 pos,
                   Color c, MainMenuManager* clicks = nullptr, std::function<void()> action = {}, int fontSize = 24);
// A round button (pivot at its centre): a disc of `fill` in a rim of `rim`.
Button* RoundButton(Transform* parent, std::string name, std::string caption, Vector2 at, float diameter, Vector2 pos,
                    Color fill, Color rim, std::function<void()> action = {}, int fontSize = 28);
// A bar on a dark track, filled with `fill` (a Slider showing its value as the fill's amount).
Slider* Bar(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos, Color fill);
// A full-screen backdrop of `dim` under `layer` that catches presses meant for what lies below, and
// an opaque box centred over it.
Image* Dialog(Transform* layer, std::string name, Vector2 size, Color dim = colors::dim);
// A modal layer "name" over `parent` holding a Dialog "Box".
GameObject* Modal(Transform* parent, std::string name, Vector2 boxSize, Transform** box);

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

}  // namespace kit
}  // namespace bf
