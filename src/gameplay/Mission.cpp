#include "gameplay/Mission.h"

#include "core/GlobalValues.h"
#include "platform/store/PreferenceStore.h"

namespace bf {
namespace {

constexpr int kSecondModeFirstLevel = LevelManager::kSecondModeFirstLevel;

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

void Mission::BookReward(CharacterManager::Character* played, int animalIndex) {
  // The prize, the level-up and the unlocks are saved as one: a cut between them would pay the
  // level again on the replay, or leave the next level locked.
  PreferenceStore::Batch save;
  PlayerPrefs::SetInt("Complete", 1);
  if (known) {
    GlobalValues::Coins += level.Prize;
    GlobalValues::Diamonds += level.Diamonds;
    if (played) LevelSystem(*played, animalIndex);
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

void Mission::LevelSystem(CharacterManager::Character& c, int s) const {
  c.CurrentCharacterXP += static_cast<float>(level.XP);
  const int required = GlobalValues::RequiredXP;
  if (c.CurrentCharacterXP >= static_cast<float>(required)) {
    c.CurrentCharacterXP -= static_cast<float>(required);
    const std::string levelKey = IndexedKey(GlobalValues::_PlayerLevel, s);
    PlayerPrefs::SetInt(levelKey, SaturatingAdd(PlayerPrefs::GetInt(levelKey), 1));
    GlobalValues::RequiredXP = SaturatingAdd(required, 260);
  }
  // Experience short of a new level is kept too, or the next start would forget it.
  PlayerPrefs::SetFloat(IndexedKey(GlobalValues::_CurrentCharacterXp, s), c.CurrentCharacterXP);
}

}  // namespace bf
