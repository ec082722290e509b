// The menu manager's count routines: a number or a bar runs to its new value over a duration.
#include <algorithm>
#include <cmath>

#include "menu/MainMenuManager.h"
#include "menu/MenuParts.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"

namespace bf {

using namespace menuparts;

void MainMenuManager::StartCount(int start, int Target, Ref<Text> txt, float duration) {
  // One count at a time on the coin total: a later one takes over from an earlier one.
  const bool coins = txt && txt == TotalCoins;
  // The old count is stopped before the new one starts; two at once would both write their numbers
  // to the same text.
  if (coins) StopCoroutine(coinCount_);
  // `coins` is settled before this call because `txt` is moved from here and can't be compared
  // afterwards.
  Coroutine c = StartCoroutine(CountTo(start, Target, std::move(txt), duration));
  if (coins) coinCount_ = std::move(c);
}

void MainMenuManager::ShowCoinTotal() {
  // A count left running would overwrite the exact balance on its next frame. Once stopped it
  // never reaches its own reset to white, so the colour is restored here too.
  StopCoroutine(coinCount_);
  coinCount_ = nullptr;
  if (Text* t = TotalCoins.get()) {
    t->text = std::to_string(static_cast<int>(GlobalValues::Coins));
    t->color = Color::white();
  }
}
void MainMenuManager::StartCountAdd(int start, int Target, Ref<Text> txt, float duration) {
  StartCoroutine(CountToAdd(start, Target, std::move(txt), duration));
}
void MainMenuManager::StartCountAddForSlider(float start, float Target, Ref<Slider> slider, float duration) {
  StartCoroutine(CountToSliderAdd(start, Target, std::move(slider), duration));
}

Routine MainMenuManager::CountTo(int start, int target, Ref<Text> txt, float duration) {
  return Count(start, target, std::move(txt), duration, false);
}
Routine MainMenuManager::CountToAdd(int start, int target, Ref<Text> txt, float duration) {
  return Count(start, target, std::move(txt), duration, true);
}

// The text is green when `adding`, red otherwise, and white at the end. Counting 500 down to 300
// over 1 s shows 450 after a quarter: 500 + (-200) * 0.25. A zero duration gives f = 1, so the
// target shows on the first pass; a negative one skips the loop.
Routine MainMenuManager::Count(int start, int target, Ref<Text> txt, float duration, bool adding) {
  if (Text* t = txt.get()) t->color = adding ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1);
  float elapsed = 0;
  while (elapsed <= duration) {
    const double f = duration > 0 ? std::clamp(static_cast<double>(elapsed) / duration, 0.0, 1.0) : 1.0;
    // Widening to double before the subtraction keeps values far apart from overflowing int.
    score = static_cast<int>(std::trunc(start + (static_cast<double>(target) - start) * f));
    if (Text* t = txt.get()) t->text = std::to_string(score);
    co_await NextFrame{};
    elapsed += Time::deltaTime();
  }
  // The last pass of the loop can stop short of the target, so the exact number is written here.
  score = target;
  if (Text* t = txt.get()) {
    t->text = std::to_string(target);
    t->color = Color::white();
  }
}

Routine MainMenuManager::CountToSliderAdd(float start, float target, Ref<Slider> slider, float duration) {
  // The reference to `slider` stays valid across the waits because the parameter lives in the
  // coroutine's frame.
  auto fill = [&slider]() -> Image* { return slider ? slider->fillImage.get() : nullptr; };
  if (Image* img = fill()) img->color = Color(0, 1, 0, 1);
  float elapsed = 0;
  while (elapsed <= duration) {
    const float f = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
    SliderScore = start + (target - start) * f;
    if (Slider* s = slider.get()) s->SetValue(SliderScore);
    co_await NextFrame{};
    elapsed += Time::deltaTime();
  }
  SliderScore = target;
  if (Slider* s = slider.get()) s->SetValue(target);
  if (Image* img = fill()) img->color = Color(1, 0.92156863f, 0.015686275f, 1);
}

}  // namespace bf
