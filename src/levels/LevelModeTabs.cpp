#include "levels/LevelModeTabs.h"

#include "levels/LevelButton.h"
#include "levels/LevelGrid.h"

#include <utility>

namespace bf {

// The level manager was made before this screen, so its own start (both start buttons off) has
// run by now and does not undo the preselection below.
void LevelModeTabs::Start() {
  startDone_ = true;
  ShowMode(firstMode_);
}

void LevelModeTabs::OnEnable() {
  if (startDone_) ShowMode(firstMode_);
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

}  // namespace bf
