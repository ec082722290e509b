#include "gameplay/PreyMarker.h"

#include <fmt/format.h>

#include <cmath>

#include "camera/Compass.h"
#include "gameplay/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/packages/AnimalWorld.h"
#include "platform/render/Camera.h"
#include "platform/sdk/BannerSafeArea.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {
namespace {

void SetShown(RectTransform* rt, bool on) {
  if (rt && rt->gameObject()->activeSelf() != on) rt->gameObject()->SetActive(on);
}

// The camera whose picture is on top of the screen (the intro's fly-over while it plays), else the main one.
// As Camera::allCameras() orders them (depth, then creation), without making the list each frame.
Camera* ViewCamera() {
  Camera* top = nullptr;
  Camera::First([&top](Camera* c) {
    if (IsLive(c) && c->rect.width >= 1 && c->rect.height >= 1 && (!top || c->depth >= top->depth)) top = c;
    return false;
  });
  return top ? top : Camera::main();
}

int WholeMetres(float d) { return static_cast<int>(std::lround(std::max(0.0f, d))); }

// Writes "<n> m" into `t` when the whole metres differ from those it shows (`shown`), so that a
// steady distance makes no new string each frame.
void ShowMetres(Text* t, int& shown, int metres) {
  if (!t || metres == shown) return;
  shown = metres;
  t->text = fmt::format("{} m", metres);
}

}  // namespace

bool PreyMarker::Wanted(const Mission& m, int species) {
  for (size_t i = 0; i < m.level.Opponents.size() && i < m.CurrentKill.size(); ++i) {
    const LevelManager::Opponent& o = m.level.Opponents[i];
    if (static_cast<int>(o.Animal) == species && m.CurrentKill[i] < o.NoOfKills) return true;
  }
  return false;
}

PreyMarker::Prey PreyMarker::NearestPrey(Vector3 from, const Mission& m) {
  Prey best;
  float bestSq = Mathf::Infinity;
  AnimalWorld::Current().ForEach([&](const BodyInfo& b) {
    if (b.kind != BodyKind::Creature || !b.owner || !b.damageable || !b.damageable->IsAlive()) return;
    if (!Wanted(m, b.group)) return;
    Transform* t = b.owner->transform();
    const Vector3 p = t->position();
    const float dx = p.x - from.x, dz = p.z - from.z, sq = dx * dx + dz * dz;
    if (sq < bestSq) {
      bestSq = sq;
      best = {t, b.radius, std::sqrt(sq)};
    }
  });
  return best;
}

Vector2 PreyMarker::RingDirection(float relative) {
  const float r = relative * Mathf::Deg2Rad;
  return {std::sin(r), std::cos(r)};
}

int PreyMarker::ArrowIndex(float relative, int n) {
  if (n <= 0) return -1;
  float turns = std::fmod(relative / 360.0f, 1.0f);
  if (!std::isfinite(turns)) turns = 0;
  if (turns < 0) turns += 1;
  return static_cast<int>(std::lround(turns * n)) % n;
}

void PreyMarker::LateUpdate() {
  GameManager* gm = manager.get();
  GameObject* animal = gm ? gm->SpawnedCharacterModel.get() : nullptr;
  Prey found;
  if (animal && gm->mission.outcome == Mission::Outcome::Playing)
    found = NearestPrey(animal->transform()->position(), gm->mission);
  prey_ = found.transform;
  if (Compass* c = compass.get()) c->objective = found.transform;

  Camera* cam = ViewCamera();
  onScreen_ = false;
  if (!found.transform || !cam) {
    SetShown(marker.get(), false);
    SetShown(arrow.get(), false);
    return;
  }
  Canvas* canvas = Canvas::RootOf(this);
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  const Vector2 screen = Camera::screenSize() / scale;  // canvas units
  // The prey's head and feet on the screen, in canvas units (z: in front of the camera).
  auto project = [&](Vector3 world) {
    const Vector3 q = cam->WorldToScreenPoint(world);
    return Vector3(q.x / scale, q.y / scale, q.z);
  };
  auto inView = [&](Vector3 q) {
    return q.z > 0 && q.x >= screenMargin && q.x <= screen.x - screenMargin && q.y >= screenMargin &&
           q.y <= screen.y - screenMargin;
  };
  const Vector3 head = project(found.transform->position() + Vector3(0, 1.6f + 2 * found.radius, 0));
  const Vector3 feet = project(found.transform->position());
  onScreen_ = inView(head) || inView(feet);
  const int metres = WholeMetres(found.distance);

  SetShown(marker.get(), onScreen_);
  if (onScreen_) {
    // Over the prey's head, pointing down at it; a prey whose head is off screen or under the
    // compass (and the clock, and a top banner) has it under its feet pointing up instead.
    const float clear = gm->isTimeLevel ? topClearTimed : topClear;
    const float band = screen.y - clear - BannerSafeArea::TopInsetPixels() / scale;  // the display's top part
    const float height = marker->sizeDelta.y;
    const bool overFits = inView(head) && head.y + height <= band;
    const bool underFits = inView(feet) && feet.y - 4 <= band;
    markerBelow_ = !overFits && underFits;
    if (markerBelow_) {
      marker->pivot = {0.5f, 1};
      marker->anchoredPosition = {feet.x, feet.y - 4};
    } else {
      marker->pivot = {0.5f, 0};
      marker->anchoredPosition = inView(head) ? Vector2(head.x, head.y) : Vector2(feet.x, feet.y);
    }
    if (Image* img = markerImage.get()) {
      const auto& picture = markerBelow_ ? markerUp : markerDown;
      if (picture) img->sprite = picture;
    }
    ShowMetres(markerDistance.get(), markerMetres_, metres);
  }
  SetShown(arrow.get(), !onScreen_);
  if (!onScreen_ && arrow) {
    const float relative =
        Compass::Relative(Compass::Heading(animal->transform()),
                          Compass::Bearing(animal->transform()->position(), found.transform->position()));
    const Vector2 d = RingDirection(relative);
    arrow->anchoredPosition = screen * 0.5f + ringCentre + Vector2(d.x * ringRadii.x, d.y * ringRadii.y);
    const int k = ArrowIndex(relative, static_cast<int>(arrowSprites.size()));
    if (Image* img = arrowImage.get(); img && k >= 0) img->sprite = arrowSprites[static_cast<size_t>(k)];
    ShowMetres(arrowDistance.get(), arrowMetres_, metres);
  }
}

}  // namespace bf
