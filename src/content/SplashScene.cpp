#include "content/SplashScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdsServices.h"
#include "content/Game.h"
#include "content/art/Canvas.h"
#include "content/art/CatalogueArt.h"
#include "content/art/PictureCache.h"
#include "content/ui/Kit.h"
#include "core/CharacterManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/sdk/ReleaseSettings.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/store/PreferenceStore.h"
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

// An even-odd polygon fill with the canvas's 4x4 samples per pixel, found by scanning each sample
// row's edge crossings instead of testing every sample against every edge: the same picture as
// Canvas::FillPolygon at a fraction of the cost for outlines with many points (the wolf).
void FillPolygonFast(art::Canvas& c, const std::vector<Vector2>& pts, Color colour) {
  if (pts.size() < 3) return;
  Vector2 lo(1e9f), hi(-1e9f);
  for (Vector2 p : pts) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  const int x0 = std::max(0, static_cast<int>(lo.x) - 1), x1 = std::min(c.width() - 1, static_cast<int>(hi.x) + 1);
  const int y0 = std::max(0, static_cast<int>(lo.y) - 1), y1 = std::min(c.height() - 1, static_cast<int>(hi.y) + 1);
  if (x0 > x1 || y0 > y1) return;
  std::vector<int> hits(static_cast<size_t>(x1 - x0 + 1));
  std::vector<float> xs;
  for (int y = y0; y <= y1; ++y) {
    std::fill(hits.begin(), hits.end(), 0);
    for (int sy = 0; sy < 4; ++sy) {
      const float yy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f;
      xs.clear();
      for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        const Vector2 a = pts[i], b = pts[j];
        if ((a.y > yy) != (b.y > yy)) xs.push_back((b.x - a.x) * (yy - a.y) / (b.y - a.y) + a.x);
      }
      std::sort(xs.begin(), xs.end());
      // A sample is inside when an odd number of crossings lie to its right: between pairs.
      for (size_t k = 0; k + 1 < xs.size(); k += 2) {
        const int first = std::max(x0 * 4, static_cast<int>(std::ceil(xs[k] * 4.0f - 0.5f)));
        const int last = std::min(x1 * 4 + 3, static_cast<int>(std::ceil(xs[k + 1] * 4.0f - 0.5f)) - 1);
        for (int sx = first; sx <= last; ++sx) ++hits[static_cast<size_t>(sx / 4 - x0)];
      }
    }
    for (int x = x0; x <= x1; ++x)
      if (const int h = hits[static_cast<size_t>(x - x0)]) c.Blend(x, y, colour, static_cast<float>(h) / 16.0f);
  }
}

// Dusk over the fells: a sky from night to an orange horizon, two ridges of hills and
// a line of pines in the foreground. Drawn once per run; 640x360 stretched over the screen.
constexpr int kLandscapeW = 640, kLandscapeH = 360;
std::vector<uint8_t> PaintLandscape() {
  const int w = kLandscapeW, h = kLandscapeH;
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

  // A ridge is a height line: filled column by column, its top pixel covered by the fraction
  // below the line (a polygon fill of the same outline costs a hundred times more).
  auto ridge = [&](float base, float height, float scale, unsigned seed, Color colour) {
    std::vector<float> top;
    for (int x = 0; x <= w; x += 4) top.push_back(base - height * art::Fbm(x / scale, 0.5f, seed, 4));
    for (int x = 0; x < w; ++x) {
      const float fx = (x + 0.5f) / 4.0f;
      const size_t i = std::min(static_cast<size_t>(fx), top.size() - 2);
      const float y0 = top[i] + (top[i + 1] - top[i]) * (fx - static_cast<float>(i));
      for (int y = std::max(0, static_cast<int>(std::floor(y0))); y < h; ++y)
        c.Blend(x, y, colour, Mathf::Clamp01(static_cast<float>(y + 1) - y0));
    }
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
      FillPolygonFast(c, {{x, top}, {x + half, top + tall * 0.34f}, {x - half, top + tall * 0.34f}}, pine);
    }
    c.Line({x, foot - 10}, {x, foot + 4}, 2.5f, pine);
  }
  FillPolygonFast(c, {{0, 340}, {static_cast<float>(w), 332}, {static_cast<float>(w), static_cast<float>(h)}, {0, static_cast<float>(h)}}, pine);
  return c.ToRgba();
}

// A wolf sitting on a crag and howling, dark against a moon badge, with the title beneath.
constexpr int kTitleW = 1000, kTitleH = 460;
std::vector<uint8_t> PaintTitleLogo() {
  const int w = kTitleW, h = kTitleH;
  const Vector2 o{500, 170};
  const float r = 150;

  // The moon's face: the crag and the wolf are drawn on it, then the disc is cut out.
  // Only the disc's square is ever read from it.
  const int x0 = static_cast<int>(o.x - r - 20), x1 = static_cast<int>(o.x + r + 20);
  const int y0 = std::max(0, static_cast<int>(o.y - r - 20)), y1 = std::min(h, static_cast<int>(o.y + r + 20));
  art::Canvas moon(w, h);
  for (int y = y0; y < y1; ++y)  // a warm light from the upper left
    for (int x = x0; x < x1; ++x) {
      const float d = std::hypot(x - 450.0f, y - 110.0f) / 260.0f;
      moon.Set(x, y, Mix(Color::FromBytes(255, 242, 214), Color::FromBytes(232, 150, 84), Mathf::Clamp01(d)));
    }
  moon.FillCircle({560, 120}, 22, Color(0.85f, 0.55f, 0.3f, 0.18f));
  moon.FillCircle({430, 95}, 13, Color(0.85f, 0.55f, 0.3f, 0.15f));
  moon.FillCircle({598, 200}, 15, Color(0.85f, 0.55f, 0.3f, 0.12f));

  const Color fur = Color::FromBytes(38, 24, 46);
  FillPolygonFast(moon, {{330, 340}, {352, 300}, {388, 292}, {420, 286}, {470, 288}, {520, 292}, {566, 296},
                    {600, 306}, {626, 300}, {660, 340}},
                   fur);
  FillPolygonFast(moon, {{512, 290}, {430, 290}, {404, 292}, {390, 285}, {400, 276}, {424, 270}, {426, 248},
                    {440, 226}, {452, 200}, {464, 172}, {476, 146}, {486, 124}, {490, 88}, {506, 112},
                    {518, 106}, {530, 96}, {552, 76}, {566, 62}, {573, 66}, {560, 80}, {548, 88},
                    {563, 94}, {546, 108}, {532, 120}, {526, 138}, {530, 160}, {540, 186}, {546, 212},
                    {548, 246}, {550, 282}, {564, 291}, {530, 292}, {532, 254}, {518, 258}, {508, 272}},
                   fur);
  for (float y = 140; y < 200; y += 14)  // the ruff
    FillPolygonFast(moon, {{528, y}, {544, y + 8}, {534, y + 14}}, fur);
  moon.FillCircle({524, 108}, 3.2f, Color::FromBytes(255, 214, 120));  // eye

  art::Canvas c(w, h);
  // The glow: rings of faint light, every ring's share of a pixel composed into one blend.
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float d = std::hypot(x + 0.5f - o.x, y + 0.5f - o.y);
      float clear = 1;
      for (float glow = r + 18; glow > r; glow -= 1.5f) clear *= 1 - 0.025f * Mathf::Clamp01(glow + 0.5f - d);
      if (clear < 1) c.Blend(x, y, Color(1.0f, 0.72f, 0.42f, 1.0f), 1 - clear);
    }
  c.FillCircle(o, r + 10, Color::FromBytes(52, 30, 52));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const float cover = Mathf::Clamp01(r + 0.5f - std::hypot(x + 0.5f - o.x, y + 0.5f - o.y));
      if (cover > 0) c.Blend(x, y, moon.At(x, y), cover);
    }
  c.StrokeCircle(o, r + 4, 2.0f, Color(1.0f, 0.8f, 0.55f, 0.55f));

  const char* title = "BRAKENFELL";
  const float size = 118, tw = art::Canvas::MeasureText(title, size);
  const float x = (w - tw) / 2, base = 430;
  // The title's shape is rasterised once and stamped for the outline, the shadow and the face
  // (whole-pixel offsets keep the glyphs' sub-pixel placement).
  const int pad = 8, boxW = static_cast<int>(tw) + 2 * pad + 2, boxH = static_cast<int>(size) + 2 * pad;
  const float fx = std::floor(x), baseInBox = std::round(size * 0.8f) + pad;
  art::Canvas mask(boxW, boxH);
  mask.Text(title, x - fx + pad, baseInBox, size, Color::white());
  const int left = static_cast<int>(fx) - pad, topRow = static_cast<int>(std::round(base) - baseInBox);
  auto stamp = [&](int dx, int dy, Color colour) {
    for (int my = 0; my < boxH; ++my)
      for (int mx = 0; mx < boxW; ++mx)
        if (const float a = mask.At(mx, my).a; a > 0) c.Blend(left + mx + dx, topRow + my + dy, colour, a);
  };
  for (int dx = -4; dx <= 4; dx += 2)
    for (int dy = -4; dy <= 4; dy += 2) stamp(dx, dy, Color::FromBytes(30, 16, 34));
  stamp(3, 7, Color(0, 0, 0, 0.5f));
  stamp(0, 0, Color::FromBytes(255, 214, 140));
  return c.ToRgba();
}

// Painted when the splash is first drawn (a start without a screen never paints them), and kept
// in the picture cache like the catalogue's.
std::shared_ptr<Texture> Landscape() {
  return art::LazyPicture("SplashLandscape", "splash-landscape", "", kLandscapeW, kLandscapeH, PaintLandscape);
}
std::shared_ptr<Texture> TitleLogo() {
  return art::LazyPicture("TitleLogo", "splash-title", art::Canvas::FontAvailable() ? "font" : "no font", kTitleW,
                          kTitleH, PaintTitleLogo);
}

std::shared_ptr<Texture> BarFill() {
  art::Canvas c(256, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 256; ++x)
      c.Set(x, y, Mix(Mix(kGlow, kAmber, x / 255.0f), Color::white(), y < 5 ? 0.25f * (5 - y) / 5 : 0));
  return c.ToTexture("SplashBarFill");
}

ReleaseSettings ReadRelease(const GameContent& content) {
  if (content.releaseLoaded) return content.release;
  ReleaseSettings release;
  if (content.folder.empty()) return release;
  const std::string error = LoadReleaseSettings(content.folder / "release.json", release);
  // Adverts are not worth stopping the game for: without the file's ids they simply do not fill.
  if (!error.empty()) Debug::LogError("Adverts start without their release settings: " + error);
  return release;
}

}  // namespace

void BuildSplashScene(Scene&, const GameContent& content) {
  // Painted pictures are kept beside the player's progress.
  if (PreferenceStore::current) art::SetPictureCacheFolder(PreferenceStore::current->path().parent_path() / "pictures");
  auto* characters = GameObject::Create("CharacterManager")->AddComponent<CharacterManager>();
  characters->Characters = content.animals;
  ResolveCatalogueArt(*characters);
  const ReleaseSettings release = ReadRelease(content);
  // The advertising networks answer through the SDK runtime; a host that set one up keeps its own.
  if (!SdkRuntime::Find()) SdkRuntime::Install(Engine::Get(), release.house);
  EnsureAdsServices(release);

  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  auto* cam = camera->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = kNight;

  GameObject* canvasObject = GameObject::CreateUI("Canvas");
  canvasObject->AddComponent<bf::Canvas>();
  Transform* root = canvasObject->transform();

  auto* sky = kit::Fill(root, "Backdrop")->AddComponent<Image>();
  // The pictures are drawn once per run: a later splash (or a second engine) reuses them.
  static const std::shared_ptr<Texture> landscape = Landscape(), title = TitleLogo(), barFill = BarFill();
  sky->sprite = Sprite::Create(landscape, "SplashLandscape");
  sky->raycastTarget = false;

  auto* logo = kit::Node(root, "Logo", {0.5f, 0.58f}, {700, 322}, {0, 0}, kit::kCentre)->AddComponent<Image>();
  logo->sprite = Sprite::Create(title, "TitleLogo");
  logo->preserveAspect = true;
  logo->raycastTarget = false;

  auto* frame = kit::Node(root, "ProgressFrame", {0.5f, 0.16f}, {524, 22}, {0, 0}, kit::kCentre)->AddComponent<Image>();
  frame->color = Color(1.0f, 0.78f, 0.5f, 0.45f);
  frame->raycastTarget = false;
  auto* slot = kit::Node(root, "ProgressBar", {0.5f, 0.16f}, {520, 18}, {0, 0}, kit::kCentre)->AddComponent<Image>();
  slot->color = Color(0.07f, 0.05f, 0.12f, 0.92f);
  slot->raycastTarget = false;
  GameObject* fillObject = kit::Node(slot->transform(), "Fill", {0.5f, 0.5f}, {512, 10}, {0, 0}, kit::kCentre);
  auto* fill = fillObject->AddComponent<Image>();
  fill->sprite = Sprite::Create(barFill, "SplashBarFill");
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillOrigin = 0;
  fill->fillAmount = 0;
  fill->raycastTarget = false;

  auto* label = kit::Node(root, "Loading", {0.5f, 0.16f}, {520, 30}, {0, -30}, kit::kCentre)->AddComponent<Text>();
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
