#include "gameplay/Mission.h"

#include <algorithm>
#include <cmath>

#include "core/GlobalValues.h"
#include "levels/LevelStars.h"
#include "platform/store/PreferenceStore.h"

namespace bf {
namespace {

constexpr int kSecondModeFirstLevel = LevelManager::kSecondModeFirstLevel;
// The par of a level without a clock: a little time to find the herd, then a steady hunt.
constexpr float kParBase = 30, kParPerKill = 25;

}  // namespace

Mission Mission::FromStore(const LevelManager* levels) {
  return Of(levels, GlobalValues::CurrentLevel);
}

Mission Mission::Of(const LevelManager* levels, int index) {
  Mission m;
  m.index = index;
  m.nextLevel = index;
  if (levels && index >= 0 && index < static_cast<int>(levels->_Levels.size())) {
    m.known = true;
    m.level = levels->_Levels[static_cast<size_t>(index)];
  }
  m.ResetKills();
  return m;
}

int Mission::OpponentsSpawned(const LevelManager::Levels& level) {
  int asked = 0, spawned = 0;
  for (const auto& o : level.Opponents) {
    asked += o.NoOfKills;
    spawned += std::max(0, asked);
  }
  return spawned;
}

void Mission::ResetKills() {
  CurrentKill.assign(level.Opponents.size(), 0);
  currentTotalKill = 0;
  wantedTotalKill = 0;
  for (const auto& o : level.Opponents) wantedTotalKill += o.NoOfKills;
}

Mission::Kill Mission::Count(LevelManager::OpponentAnimal animal) {
  for (size_t i = 0; i < level.Opponents.size(); ++i) {
    const LevelManager::Opponent& o = level.Opponents[i];
    if (o.Animal != animal) continue;
    int& kills = CurrentKill[i];
    kills += 1;
    currentTotalKill += 1;
    return {static_cast<int>(i), kills <= o.NoOfKills && currentTotalKill >= wantedTotalKill};
  }
  return {};
}

bool Mission::Decide(Outcome result, std::string reason) {
  if (outcome != Outcome::Playing) return false;
  outcome = result;
  failureReason = std::move(reason);
  return true;
}

Mission::StarMarks Mission::StarsFor(bool won, float timeTaken, float par, float healthLeft) {
  if (!won) return {};
  // Comparisons that are false for NaN: a figure that is not a number earns nothing.
  return {true, healthLeft >= 0.5f, timeTaken >= 0 && timeTaken <= par};
}

float Mission::Par() const {
  if (level.LevelType == LevelManager::LevelType::TimeAttack && level.LevelTime > 0 && std::isfinite(level.LevelTime))
    return level.LevelTime / 2;
  return kParBase + kParPerKill * static_cast<float>(std::max(wantedTotalKill, 1));
}

Mission::StarMarks Mission::Stars() const { return StarsFor(outcome == Outcome::Won, timeTaken, Par(), healthLeft); }

void Mission::BookReward(CharacterManager::Character* played, int animalIndex) {
  if (reward.booked) return;  // one reward per mission
  // The prize, the level-up, the stars and the unlocks are saved as one: a cut between them would
  // pay the level again on the replay, or leave the next level locked.
  PreferenceStore::Batch save;
  reward = {};
  reward.booked = true;
  PlayerPrefs::SetInt("Complete", 1);
  if (known) {
    GlobalValues::Coins += level.Prize;
    GlobalValues::Diamonds += level.Diamonds;
    reward.coins = level.Prize;
    reward.diamonds = level.Diamonds;
    if (played) LevelSystem(*played, animalIndex);
    reward.marks = Stars();
    reward.stars = reward.marks.count();
    LevelStars::Keep(index, reward.stars);
    reward.bestStars = LevelStars::Of(index);
  }
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, kSecondModeFirstLevel), 1);
  MoveOn();
}

void Mission::Skip() {
  PreferenceStore::Batch save;  // the current level and its unlock together
  MoveOn();
}

void Mission::MoveOn() {
  // A stored index at the top of the int range stays put instead of overflowing (it is past the
  // catalogue either way).
  nextLevel = SaturatingAdd(index, 1);
  GlobalValues::CurrentLevel = nextLevel;
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_Level, nextLevel), 1);
}

void Mission::LevelSystem(CharacterManager::Character& c, int s) {
  const std::string levelKey = IndexedKey(GlobalValues::_PlayerLevel, s);
  const int required = GlobalValues::RequiredXP;
  reward.hasAnimal = true;
  reward.experience = level.XP;
  reward.xpBefore = c.CurrentCharacterXP;
  reward.requiredBefore = reward.requiredAfter = required;
  reward.levelBefore = reward.levelAfter = PlayerPrefs::GetInt(levelKey);
  c.CurrentCharacterXP += static_cast<float>(level.XP);
  if (c.CurrentCharacterXP >= static_cast<float>(required)) {
    c.CurrentCharacterXP -= static_cast<float>(required);
    reward.levelAfter = SaturatingAdd(reward.levelBefore, 1);
    PlayerPrefs::SetInt(levelKey, reward.levelAfter);
    GlobalValues::RequiredXP = reward.requiredAfter = SaturatingAdd(required, 260);
    reward.levelUp = true;
  }
  reward.xpAfter = c.CurrentCharacterXP;
  // Experience short of a new level is kept too, or the next start would forget it.
  PlayerPrefs::SetFloat(IndexedKey(GlobalValues::_CurrentCharacterXp, s), c.CurrentCharacterXP);
}

}  // namespace bf
