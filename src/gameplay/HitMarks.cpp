/*
 * Each hit becomes two UI objects, a burst and a damage number, held as one entry in a list until
 * the longer of their two times has run out. Show builds the pair, and LateUpdate then moves,
 * fades and finally destroys it. Ages count unscaled time, so a slowed or stopped game clock does
 * not leave popups hanging.
 */
#include "gameplay/HitMarks.h"

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {

Published<HitMarks> HitMarks::Instance;

void HitMarks::Awake() {
  Instance = this;
}

void HitMarks::OnDestroy() {
  // Another component may have taken the slot since, so only the one still registered clears it.
  if (Instance.get() == this) Instance = nullptr;
}

void HitMarks::Show(Vector3 world, float amount) {
  // NaN, infinite, zero and negative amounts make no popup; the cast to int below needs a finite
  // number.
  if (!std::isfinite(amount) || !(amount > 0)) return;
  Popup p;
  p.world = world;
  GameObject* mark = GameObject::CreateUI("HitMark", transform());
  mark->rectTransform()->Anchor({0, 0}, {46, 46}, {0, 0});
  auto* img = mark->AddComponent<Image>();
  img->color = {1, 0.95f, 0.6f, 0.9f};
  img->raycastTarget = false;
  GameObject* number = GameObject::CreateUI("DamageNumber", transform());
  number->rectTransform()->Anchor({0, 0}, {160, 44}, {0, 0});
  auto* t = number->AddComponent<Text>();
  t->text = fmt::format("-{}", static_cast<int>(std::round(amount)));
  t->fontSize = fontSize;
  t->fontStyle = FontStyle::Bold;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = {1, 0.85f, 0.2f, 1};
  t->raycastTarget = false;
  p.mark = mark;
  p.number = number;
  popups_.push_back(std::move(p));
  LateUpdate();  // placed before it is first drawn
}

void HitMarks::LateUpdate() {
  Camera* cam = Camera::main();
  Canvas* canvas = Canvas::RootOf(this);
  const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1.0f;
  const float dt = Time::unscaledDeltaTime();
  for (Popup& p : popups_) {
    GameObject* number = p.number.get();
    GameObject* mark = p.mark.get();
    p.age += dt;
    // Without a camera the depth is -1, which hides the popup like a point behind the view while
    // its age still runs.
    Vector3 screen = cam ? cam->WorldToScreenPoint(p.world + Vector3(0, 1.2f, 0)) : Vector3(-1e4f, -1e4f, -1);
    const bool seen = screen.z > 0;
    const float life = Mathf::Clamp01(p.age / std::max(1e-3f, lifetime));
    // Screen pixels become canvas units: x 960 at scale 2 is 480.
    const Vector2 at{screen.x / scale, screen.y / scale};
    if (number) {
      number->SetActive(seen && life < 1);
      // At age 0.45 of 0.9, life is 0.5: the number sits 24 + 35 = 59 units up with alpha 0.75.
      number->rectTransform()->anchoredPosition = at + Vector2(0, 24 + rise * life);
      auto* t = number->GetComponent<Text>();
      t->color.a = 1 - life * life;
    }
    if (mark) {
      const float m = p.age / std::max(1e-3f, markTime);
      mark->SetActive(seen && m < 1);
      const float size = 30 + 30 * Mathf::Clamp01(m);
      mark->rectTransform()->sizeDelta = {size, size};
      mark->rectTransform()->anchoredPosition = at;
      mark->GetComponent<Image>()->color.a = 0.9f * (1 - Mathf::Clamp01(m));
    }
  }
  // Spent popups go, oldest first (they were added in order).
  while (!popups_.empty() && popups_.front().age >= std::max(lifetime, markTime)) {
    if (GameObject* g = popups_.front().number.get()) Destroy(g);
    if (GameObject* g = popups_.front().mark.get()) Destroy(g);
    popups_.erase(popups_.begin());
  }
}

}  // namespace bf
