#include "shell/Scorecounter.h"

#include <charconv>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

namespace bf {
namespace {

// The designed text as a number; anything that is not one counts from 0.
float ParseShown(const std::string& s) {
  size_t b = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
  if (b == std::string::npos) return 0;
  if (s[b] == '+' && b < e) ++b;  // from_chars takes a minus sign only
  float v = 0;
  auto [end, ec] = std::from_chars(s.data() + b, s.data() + e + 1, v);
  return ec == std::errc() && end == s.data() + e + 1 && std::isfinite(v) ? v : 0.0f;
}

std::string Whole(float v) {
  double t = std::trunc(static_cast<double>(v));
  if (!(std::fabs(t) < 9e18)) t = 0;
  return fmt::format("{}", static_cast<long long>(t));
}

}  // namespace

void Scorecounter::Awake() {
  Numbertext = gameObject()->GetComponent<Text>();
  instance = this;
}

void Scorecounter::Start() {
  currentvalue = targetvalue = Numbertext ? ParseShown(Numbertext->text) : 0.0f;
}

void Scorecounter::AddValue(int prize) {
  targetvalue += static_cast<float>(prize);
  if (_C2T) StopCoroutine(_C2T);
  _C2T = StartCoroutine(CountTo(targetvalue));
}

Routine Scorecounter::CountTo(float target) {
  // A designed duration of zero (or less) shows the target at once instead of dividing by it.
  const bool instant = !(countDuration > 0);
  const float rate = instant ? 0.0f : std::fabs(target - currentvalue) / countDuration;
  while (currentvalue != target) {
    currentvalue = instant ? target : Mathf::MoveTowards(currentvalue, target, rate * Time::deltaTime());
    if (Numbertext) Numbertext->text = Whole(currentvalue);
    co_await NextFrame();
  }
}

}  // namespace bf
