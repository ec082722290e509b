#include "levels/LevelModeTabs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "core/GlobalValues.h"
#include "levels/LevelButton.h"
#include "levels/LevelGrid.h"
#include "levels/LevelStars.h"
#include "platform/engine/Engine.h"

namespace bf {

// The level manager was made before this screen, so its own start (both start buttons off) has
// run by now and does not undo the preselection below.
void LevelModeTabs::Start() {
  startDone_ = true;
  ShowMode(CurrentLevelsPage(firstMode_));
}

void LevelModeTabs::OnEnable() {
  if (startDone_) ShowMode(CurrentLevelsPage(firstMode_));
}

bool LevelModeTabs::CurrentLevelsPage(bool otherwise) const {
  const LevelManager* m = manager.get();
  const int current = GlobalValues::CurrentLevel;
  if (!m || current < 0 || current >= static_cast<int>(m->_Levels.size())) return otherwise;
  return current < LevelManager::kSecondModeFirstLevel;
}

void LevelModeTabs::ShowMode(bool first) {
  firstMode_ = first;
  if (GameObject* p = firstModePage.get()) p->SetActive(first);
  if (GameObject* p = secondModePage.get()) p->SetActive(!first);
  for (auto [tab, on] : {std::pair{firstModeTab.get(), first}, std::pair{secondModeTab.get(), !first}})
    if (Image* img = tab ? tab->GetComponent<Image>() : nullptr)
      img->color = on ? activeTabColor : idleTabColor;
  LevelManager* m = manager.get();
  if (!m) return;
  // A start button left armed by the other page would start a level that is no longer the current one.
  if (Button* b = m->ButtonRace.get()) b->interactable = false;
  if (Button* b = m->ButtonRace2.get()) b->interactable = false;
  if (Text* t = m->TextRaceDetail.get()) t->text = noSelectionText;
  if (first)
    m->SpawnLevelsButton();
  else
    m->SpawnLevelsButton_1();
  // The page's own levels: the first mode's list with icons makes buttons for the second mode's
  // slots too, which lie on the hidden page.
  const int count = static_cast<int>(m->_Levels.size());
  const int firstLevel = first ? 0 : LevelManager::kSecondModeFirstLevel;
  const int lastLevel = first ? std::min(LevelManager::kSecondModeFirstLevel - 1, count - 1) : count - 1;
  const int current = GlobalValues::CurrentLevel;
  next_ = NextLevel(firstLevel, lastLevel, current);
  // The next level is selected, so that Start plays it. The first mode's list has preselected the
  // current level already; the second preselects nothing. A stored current level outside the
  // catalogue is left for the play button to report.
  const bool currentExists = current >= 0 && current < count;
  if (next_ >= 0 && currentExists && !(first && next_ == current)) {
    if (first)
      m->OnClickLevelButton(next_);
    else
      m->OnClickLevelButton2(next_);
  }
  MarkLevels(firstLevel, lastLevel);
  // The preselected level is in view, on whichever row it lies.
  GameObject* page = first ? firstModePage.get() : secondModePage.get();
  LevelGrid* grid = page ? page->GetComponentInChildren<LevelGrid>() : nullptr;
  if (!grid) return;
  for (const Ref<GameObject>& b : m->SpawnedLevels) {
    auto* lb = b ? b->GetComponent<LevelButton>() : nullptr;
    Transform* slot = b ? b->transform()->parent() : nullptr;
    if (lb && lb->SelectedIcon && lb->SelectedIcon->activeSelf() && slot) grid->ScrollToShow(slot->GetSiblingIndex());
  }
}

bool LevelModeTabs::Completed(int level, int last) {
  return LevelStars::Of(level) > 0 || (level < last && LevelManager::IsUnlocked(level + 1));
}

int LevelModeTabs::NextLevel(int first, int last, int current) {
  if (current >= first && current <= last && LevelManager::IsUnlocked(current)) return current;
  for (int i = first; i <= last; ++i)
    if (LevelManager::IsUnlocked(i) && !Completed(i, last)) return i;
  return -1;
}

void LevelModeTabs::MarkLevels(int first, int last) {
  glow_ = nullptr;
  LevelManager* m = manager.get();
  if (!m) return;
  // Each button stands in its level's slot: the slot says which level it is.
  std::map<const Transform*, int> levelOfSlot;
  for (int i = 0; i < static_cast<int>(m->_Levels.size()); ++i)
    if (const Transform* slot = m->_Levels[static_cast<size_t>(i)].SpawnedPosition.get()) levelOfSlot[slot] = i;
  for (const Ref<GameObject>& b : m->SpawnedLevels) {
    auto* lb = b ? b->GetComponent<LevelButton>() : nullptr;
    const auto found = lb ? levelOfSlot.find(b->transform()->parent()) : levelOfSlot.end();
    if (found == levelOfSlot.end()) continue;
    const int i = found->second;
    const bool open = i >= first && i <= last && LevelManager::IsUnlocked(i);
    if (GameObject* row = lb->StarRow.get()) row->SetActive(open);
    const int stars = LevelStars::Of(i);
    for (size_t k = 0; k < lb->Stars.size(); ++k)
      if (Image* star = lb->Stars[k].get()) star->color = static_cast<int>(k) < stars ? starOn : starOff;
    const bool isNext = i == next_;
    if (GameObject* tag = lb->NextIcon.get()) tag->SetActive(isNext);
    if (Image* glow = lb->NextGlow.get()) {
      glow->gameObject()->SetActive(isNext);
      if (isNext) glow_ = glow;
    }
  }
}

void LevelModeTabs::Update() {
  Image* glow = glow_.get();
  if (!glow) return;
  glowClock_ += bf::Time::unscaledDeltaTime();
  glow->color.a = 0.55f + 0.4f * std::sin(glowClock_ * 4.0f);
}

}  // namespace bf
