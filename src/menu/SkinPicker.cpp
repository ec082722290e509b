/*
 * Redraws the skin tiles and the animal's nameplate from the menu manager's indices and the
 * character catalogue. Both components look the animal up through one helper that gives null when
 * the manager or catalogue is absent, and both switch objects through another that tolerates empty
 * references. Nothing is remembered between frames, so a purchase or a new selection shows at the
 * next refresh.
 */
#include "menu/SkinPicker.h"

#include <string>

#include "core/CharacterManager.h"
#include "menu/MainMenuManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {
namespace {

CharacterManager::Character* Animal(int index) {
  MainMenuManager* m = MainMenuManager::Instance.get();
  CharacterManager* cm = m ? m->_CharacterManager.get() : nullptr;
  return cm ? cm->CharacterAt(index) : nullptr;
}

void Show(const Ref<GameObject>& g, bool on) {
  // This runs for several objects every frame, so SetActive is called only when the state really
  // changes.
  if (GameObject* o = g.get(); o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

void SkinPicker::Refresh() {
  MainMenuManager* m = MainMenuManager::Instance.get();
  if (!m) return;
  // Swatches of the player's animal; ownership as the picker's buttons judge it, on the animal on show.
  CharacterManager::Character* player = Animal(m->SpawnedCharacterIndex);
  CharacterManager::Character* shown = Animal(m->currentIndex);
  for (size_t i = 0; i < tiles.size(); ++i) {
    Tile& t = tiles[i];
    const bool exists = player && i < player->CharacterTextures.size();
    Show(t.root, exists);
    if (!exists) continue;
    const auto& skin = player->CharacterTextures[i];
    if (Image* img = t.swatch.get()) img->sprite = skin.AnimalSprite.value;
    // A nonzero isLock means owned. A skin index beyond the shown animal's list counts as not
    // owned.
    const bool owned = shown && i < shown->CharacterTextures.size() && shown->CharacterTextures[i].isLock != 0;
    Show(t.padlock, !owned);
    if (Text* p = t.price.get()) p->text = owned ? "Owned" : std::to_string(skin.TexturePrice);
    Show(t.priceIcon, !owned);
    Show(t.selected, static_cast<int>(i) == m->currentTexture);
  }
}

void AnimalNameplate::LateUpdate() {
  MainMenuManager* m = MainMenuManager::Instance.get();
  CharacterManager::Character* c = m ? Animal(m->currentIndex) : nullptr;
  // With no animal the name is emptied and the badge hidden.
  if (Text* t = animalName.get()) t->text = c ? c->CharacterName : std::string();
  Show(lockedBadge, c && c->IsLock);
}

}  // namespace bf
