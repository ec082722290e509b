#include "content/SplashScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsServices.h"
#include "content/Game.h"
#include "content/art/Canvas.h"
#include "core/CharacterManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/sdk/ReleaseSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/SplashActivity.h"
#include "shell/SplashProgress.h"

namespace bf {
namespace {

using art::Hash01;
using art::Mix;

const Color kNight = Color::FromBytes(14, 18, 38);
const Color kDusk = Color::FromBytes(92, 54, 92);
const Color kGlow = Color::FromBytes(238, 140, 72);
const Color kAmber = Color::FromBytes(255, 190, 92);

// Dusk over the fells: a sky from night to an orange horizon, a low moon, two ridges of hills and
// a line of pines in the foreground. Drawn once per splash; 640x360 stretched over the screen.
std::shared_ptr<Texture> Landscape() {
  const int w = 640, h = 360;
  art::Canvas c(w, h);
  for (int y = 0; y < h; ++y) {
    const float t = static_cast<float>(y) / h;
    const Color sky = t < 0.55f ? Mix(kNight, kDusk, t / 0.55f) : Mix(kDusk, kGlow, (t - 0.55f) / 0.45f);
    for (int x = 0; x < w; ++x) c.Set(x, y, sky);
  }
  for (int n = 0; n < 90; ++n) {  // stars, thinning towards the horizon
    const float x = Hash01(n, 1, 7) * w, y = Hash01(n, 2, 7) * h * 0.5f;
    c.FillCircle({x, y}, 0.6f + Hash01(n, 3, 7) * 0.8f, Color(1, 1, 1, 0.35f + 0.5f * (1 - y / (h * 0.5f))));
  }
  c.FillCircle({470, 150}, 46, Color(1.0f, 0.86f, 0.62f, 0.18f));
  c.FillCircle({470, 150}, 34, Color::FromBytes(255, 232, 196));
  c.FillCircle({458, 142}, 7, Color::FromBytes(240, 212, 176));
  c.FillCircle({482, 160}, 5, Color::FromBytes(240, 212, 176));

  auto ridge = [&](float base, float height, float scale, unsigned seed, Color colour) {
    std::vector<Vector2> pts{{0, static_cast<float>(h)}};
    for (int x = 0; x <= w; x += 4)
      pts.push_back({static_cast<float>(x), base - height * art::Fbm(x / scale, 0.5f, seed, 4)});
    pts.push_back({static_cast<float>(w), static_cast<float>(h)});
    c.FillPolygon(pts, colour);
  };
  ridge(270, 120, 160, 3, Color::FromBytes(58, 44, 78));
  ridge(300, 90, 110, 11, Color::FromBytes(34, 28, 52));

  const Color pine = Color::FromBytes(14, 14, 26);
  for (int n = 0; n < 34; ++n) {
    const float x = n * 19.5f + Hash01(n, 4, 5) * 12;
    const float tall = 40 + Hash01(n, 5, 5) * 55;
    const float foot = 348 - Hash01(n, 6, 5) * 18;
    for (int tier = 0; tier < 4; ++tier) {
      const float top = foot - tall + tier * tall * 0.2f, half = 5 + tier * 3.2f;
      c.FillPolygon({{x, top}, {x + half, top + tall * 0.34f}, {x - half, top + tall * 0.34f}}, pine);
    }
    c.Line({x, foot - 10}, {x, foot + 4}, 2.5f, pine);
  }
  c.FillPolygon({{0, 340}, {static_cast<float>(w), 332}, {static_cast<float>(w), static_cast<float>(h)}, {0, static_cast<float>(h)}}, pine);
  return c.ToTexture("SplashLandscape");
}

// A wolf's head in profile, howling, inside a moonlit badge, and the title beneath it.
std::shared_ptr<Texture> TitleLogo() {
  const int w = 1000, h = 460;
  art::Canvas c(w, h);
  const Vector2 o{500, 170};
  c.FillCircle(o, 158, Color(0, 0, 0, 0.35f));
  c.RadialBadge(o, 150, Color::FromBytes(255, 236, 200), Color::FromBytes(236, 168, 96), Color::FromBytes(70, 40, 64), 8);
  c.StrokeCircle(o, 138, 2.5f, Color(0.28f, 0.16f, 0.26f, 0.6f));

  const Color fur = Color::FromBytes(40, 26, 48);
  // Head raised to the moon: muzzle up and to the right, ears back, neck down to the badge's rim.
  c.FillPolygon({{402, 312}, {420, 230}, {446, 176}, {470, 142}, {486, 104}, {500, 94}, {512, 104},
                 {536, 74}, {566, 48}, {588, 40}, {584, 58}, {562, 84}, {580, 82}, {604, 70}, {598, 88},
                 {566, 112}, {548, 132}, {540, 160}, {548, 196}, {560, 240}, {566, 290}, {556, 318}},
                fur);
  c.FillPolygon({{486, 104}, {474, 62}, {500, 88}}, fur);  // ears
  c.FillPolygon({{500, 94}, {496, 54}, {516, 92}}, fur);
  c.FillPolygon({{420, 230}, {398, 244}, {424, 250}, {404, 272}, {430, 268}, {412, 296}, {440, 280}}, fur);  // ruff
  c.FillCircle({532, 96}, 4.2f, Color::FromBytes(255, 214, 120));  // eye

  const char* title = "BRAKENFELL";
  const float size = 118, tw = art::Canvas::MeasureText(title, size);
  const float x = (w - tw) / 2, base = 430;
  for (float dx = -4; dx <= 4; dx += 2)
    for (float dy = -4; dy <= 4; dy += 2) c.Text(title, x + dx, base + dy, size, Color::FromBytes(30, 16, 34));
  c.Text(title, x + 3, base + 7, size, Color(0, 0, 0, 0.5f));
  c.Text(title, x, base, size, Color::FromBytes(255, 214, 140));
  return c.ToTexture("TitleLogo");
}

std::shared_ptr<Texture> BarFill() {
  art::Canvas c(256, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 256; ++x)
      c.Set(x, y, Mix(Mix(kGlow, kAmber, x / 255.0f), Color::white(), y < 5 ? 0.25f * (5 - y) / 5 : 0));
  return c.ToTexture("SplashBarFill");
}

GameObject* Widget(const char* name, Transform* parent, Vector2 at, Vector2 size, Vector2 position = {0, 0}) {
  GameObject* g = GameObject::CreateUI(name, parent);
  g->rectTransform()->Anchor(at, size, position);
  return g;
}

ReleaseSettings ReadRelease(const GameContent& content) {
  ReleaseSettings release;
  if (content.folder.empty()) return release;
  const std::string error = LoadReleaseSettings(content.folder / "release.json", release);
  // Adverts are not worth stopping the game for: without the file's ids they simply do not fill.
  if (!error.empty()) Debug::LogError("Adverts start without their release settings: " + error);
  return release;
}

}  // namespace

void BuildSplashScene(Scene&, const GameContent& content) {
  auto* characters = GameObject::Create("CharacterManager")->AddComponent<CharacterManager>();
  characters->Characters = content.animals;
  EnsureAdsServices(ReadRelease(content));

  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  auto* cam = camera->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = kNight;

  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  canvasObject->AddComponent<bf::Canvas>();
  Transform* root = canvasObject->transform();

  GameObject* backdrop = GameObject::CreateUI("Backdrop", root);
  backdrop->rectTransform()->Fill();
  auto* sky = backdrop->AddComponent<Image>();
  sky->sprite = Sprite::Create(Landscape(), "SplashLandscape");
  sky->raycastTarget = false;

  auto* logo = Widget("Logo", root, {0.5f, 0.58f}, {700, 322})->AddComponent<Image>();
  logo->sprite = Sprite::Create(TitleLogo(), "TitleLogo");
  logo->preserveAspect = true;
  logo->raycastTarget = false;

  auto* slot = Widget("ProgressBar", root, {0.5f, 0.16f}, {520, 18})->AddComponent<Image>();
  slot->color = Color(0.05f, 0.04f, 0.1f, 0.75f);
  slot->raycastTarget = false;
  GameObject* fillObject = Widget("Fill", slot->transform(), {0.5f, 0.5f}, {512, 10});
  auto* fill = fillObject->AddComponent<Image>();
  fill->sprite = Sprite::Create(BarFill(), "SplashBarFill");
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  fill->fillAmount = 0;
  fill->raycastTarget = false;

  auto* label = Widget("Loading", root, {0.5f, 0.16f}, {520, 30}, {0, -30})->AddComponent<Text>();
  label->text = "Loading";
  label->fontSize = 20;
  label->alignment = TextAnchor::MiddleCenter;
  label->color = Color(1.0f, 0.9f, 0.78f, 0.85f);
  label->raycastTarget = false;

  auto* progress = slot->gameObject()->AddComponent<SplashProgress>();
  progress->bar = fill;

  GameObject::Create("SplashActivity")->AddComponent<SplashActivity>();
}

}  // namespace bf
