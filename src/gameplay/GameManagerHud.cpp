// The mission display's updates: the player panel, the objective panel and the objective list.
#include <fmt/format.h>

#include <algorithm>

#include "core/GlobalValues.h"
#include "gameplay/GameManager.h"
#include "gameplay/QuestInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/Minimap.h"
#include "platform/packages/TweenAnimation.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bf {

// ---------------------------------------------------------------------------------------------
// Player panel

void GameManager::ManipulatePlayerInfo() {
  CharacterManager::Character* c = PlayedCharacter();
  if (!c) return;
  // PlayedSkin also picks the texture in SpawnedPlayer, so portrait and body come from the same
  // skin record, even when the first skin stands in for a bad index.
  if (Image* portrait = PlayerImage.get())
    if (const auto* skin = PlayedSkin()) portrait->sprite = skin->AnimalSprite.value;
  SetText(PlayerName, GlobalValues::PlayerName.get());
  SetText(SliderTextPlayerHealth, fmt::format("{} HP", c->CharacterSkills.Health));
  const int required = GlobalValues::RequiredXP;
  if (Slider* xp = SliderPlayerXP.get()) {
    xp->SetMaxValue(static_cast<float>(required));
    xp->SetValueWithoutNotify(c->CurrentCharacterXP);
  }
  SetText(SliderTextPlayerXP, fmt::format("{}/{} XP", c->CurrentCharacterXP, required));
  SetText(PlayerLevel, fmt::format("Level# {}", PlayerPrefs::GetInt(IndexedKey(GlobalValues::_PlayerLevel,
                                                                                 SpawnedCharacterIndex))));
}

// ---------------------------------------------------------------------------------------------
// Objectives

std::string QuestInfo::RowText(const LevelManager::Opponent& objective, int killed) {
  // A negative goal becomes 0, which keeps the bounds in the order std::clamp requires. Kills past
  // the goal are not shown: 4 of 3 reads 3/3.
  const int wanted = std::max(0, objective.NoOfKills);
  return fmt::format("Kill {} {} {}/{}", wanted, OpponentAnimalName(objective.Animal), std::clamp(killed, 0, wanted),
                     wanted);
}

void GameManager::OnMissionObjectivePanel() {
  Show(MissionObjectivePanel, true);
  if (const LevelManager::Levels* level = CurrentLevelRecord()) SetText(MissionObjectiveText, level->Detail);
  // Game time stops even when no level record was found, so closing the panel must always set the
  // scale back.
  Time::SetTimeScale(0);
}

void GameManager::ClearQuestList() {
  for (auto& row : QuestList)
    if (GameObject* g = row.get()) Destroy(g);
  // Emptied together with the rows, so no index leads to a destroyed one.
  QuestList = {};
}

void GameManager::SpawnQuestList() {
  // The old rows go even if the checks below find no level or prefab to build new ones from.
  ClearQuestList();
  const LevelManager::Levels* level = CurrentLevelRecord();
  GameObject* prefab = QuestInfoPrefab.get();
  if (!level || !prefab) return;
  // The minimap shows the species being hunted (a creature's herd group is its species number).
  Minimap* minimap = Minimap::Instance.get();
  if (minimap) minimap->shownGroups.clear();
  for (const auto& o : level->Opponents) {
    if (minimap) minimap->shownGroups.push_back(static_cast<int>(o.Animal));
    GameObject* row = Instantiate(prefab, QuestContent.get());
    row->SetActive(true);
    // Added before the QuestInfo check, so that row k stands for objective k even when the row
    // lacks that component. UpdateQuestPanel relies on this shared index.
    QuestList.push_back(row);
    auto* info = row->GetComponent<QuestInfo>();
    if (!info) continue;
    // The prefab's own picture stays when the catalogue or the species' sprite is absent.
    if (Image* icon = info->AnimalImage.get())
      if (const auto* sprite = LevelManager::Instance ? LevelManager::Instance->SpeciesIcon(o.Animal) : nullptr;
          sprite && *sprite)
        icon->sprite = *sprite;
    SetText(info->KillDescription, QuestInfo::RowText(o, 0));
  }
}

void GameManager::UpdateQuestPanel(int index) {
  const LevelManager::Levels* level = CurrentLevelRecord();
  // The objectives, the kill counts and the rows are separate lists, so the index is checked
  // against each of them. Until SpawnQuestList has filled the rows, a call does nothing.
  if (!level || index < 0 || index >= static_cast<int>(level->Opponents.size()) ||
      index >= static_cast<int>(mission.CurrentKill.size()) || index >= static_cast<int>(QuestList.size()))
    return;
  const auto& o = level->Opponents[static_cast<size_t>(index)];
  const int killed = mission.CurrentKill[static_cast<size_t>(index)];
  GameObject* row = QuestList[static_cast<size_t>(index)].get();
  auto* info = row ? row->GetComponent<QuestInfo>() : nullptr;
  Text* text = info ? info->KillDescription.get() : nullptr;
  if (!text) return;
  text->text = QuestInfo::RowText(o, killed);
  // The strike is added to whatever style the text has and is not taken off here; SpawnQuestList
  // brings new rows. An objective asking for 0 kills is struck at its first update.
  if (killed >= o.NoOfKills) text->fontStyle |= FontStyle::Strikethrough;
}

void GameManager::OpenQuestPanel() {
  // Whether the count is even or odd is the panel's state: the first call sees 0 and opens, the
  // second sees 1 and closes. This needs a panel that starts closed, and a change to QuestCounter
  // elsewhere would swap the two.
  const int n = QuestCounter;
  QuestCounter = n + 1;
  const bool open = n % 2 == 0;
  if (GameObject* panel = QuestPanel.get())
    for (auto* tween : panel->GetComponents<TweenAnimation>()) tween->Play("Open", open);
  Show(OpenImage, !open);
  Show(CloseImage, open);
}

}  // namespace bf
