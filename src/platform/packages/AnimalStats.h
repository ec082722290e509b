// The stat list of the player's animal: named values between 0 and a maximum (position 0 stamina,
// position 1 health), each either driven over time (regeneration, drain) or held constant.
#pragma once

#include <string>
#include <vector>

namespace bf {

class Stat {
 public:
  Stat() = default;
  Stat(std::string statName, float value, float maximum, float regenerationPerSecond = 0)
      : name(std::move(statName)), regeneration(regenerationPerSecond) {
    Reset(value, maximum);
  }

  std::string name;
  // Change per second applied by Tick while not held constant (negative drains).
  float regeneration = 0;
  // Held constant: only explicit changes (damage, SetValue) move the value, never Tick.
  bool constantValue = false;

  float value() const { return value_; }
  float maximum() const { return maximum_; }
  float fraction() const { return maximum_ > 0 ? value_ / maximum_ : 0.0f; }
  bool empty() const { return value_ <= 0; }

  // Clamped to [0, maximum]; a value that is not a number is ignored. Set the maximum first when
  // raising both (or use Reset), since the value never exceeds the maximum in force.
  void SetValue(float v);
  // Negative maxima read as 0; the value is lowered to a smaller maximum.
  void SetMaximum(float m);
  void Reset(float v, float m) {
    SetMaximum(m);
    SetValue(v);
  }
  void Modify(float delta) { SetValue(value_ + delta); }
  void Tick(float dt) {
    if (!constantValue && regeneration != 0 && dt > 0) Modify(regeneration * dt);
  }

 private:
  float value_ = 0;
  float maximum_ = 0;
};

class StatList {
 public:
  static constexpr int Stamina = 0;
  static constexpr int Health = 1;

  std::vector<Stat> stats;

  // The stat at `index`, or null when there is none.
  Stat* Get(int index) {
    return index >= 0 && index < count() ? &stats[static_cast<size_t>(index)] : nullptr;
  }
  const Stat* Get(int index) const {
    return index >= 0 && index < count() ? &stats[static_cast<size_t>(index)] : nullptr;
  }
  Stat* Find(const std::string& name);
  int count() const { return static_cast<int>(stats.size()); }
  void Tick(float dt) {
    for (auto& s : stats) s.Tick(dt);
  }
};

}  // namespace bf
