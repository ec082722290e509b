// The menu manager's skins: trying one on, buying it with diamonds, confirming it, the picker's
// way out, and the ownership keys of the player's animal.
#include "menu/MainMenuManager.h"
#include "menu/MenuParts.h"
#include "menu/AnimalCutomization.h"

namespace bf {

using namespace menuparts;

void MainMenuManager::AnimalTextureApply(int TextureIndex) {
  Character* player = AnimalAt(_CharacterManager, SpawnedCharacterIndex, "AnimalTextureApply");
  Character* shown = AnimalAt(_CharacterManager, currentIndex, "AnimalTextureApply");
  if (!player || !shown) return;
  if (!SkinOf(*player, SpawnedCharacterIndex, TextureIndex, "AnimalTextureApply")) return;
  CharacterManager::CharacterTexture* skin = SkinOf(*shown, currentIndex, TextureIndex, "AnimalTextureApply");
  if (!skin) return;
  PreferenceStore::Batch save;
  SkinModel(SpawnedCharacterModel.get(), SpawnedCharacterIndex, TextureIndex, "AnimalTextureApply");
  SkinModel(babyWolf.get(), SpawnedCharacterIndex, TextureIndex, "AnimalTextureApply");
  TexturePurchaseButtonUpdate(TextureIndex);
  currentTexture = TextureIndex;
  PlayerPrefs::SetInt(kTextureIndexNew, TextureIndex);
  if (skin->isLock != 0) {
    if (GameObject* g = ObjectOf(createButton)) g->SetActive(true);
    if (Button* b = createButton.get()) b->interactable = true;
    if (GameObject* g = ObjectOf(texturePurchaseButton)) g->SetActive(false);
    PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterTextureIndex, SpawnedCharacterIndex), currentTexture);
  } else {
    if (GameObject* g = ObjectOf(createButton)) g->SetActive(false);
    if (GameObject* g = ObjectOf(texturePurchaseButton)) g->SetActive(true);
  }
}

void MainMenuManager::TexturePurchaseButtonUpdate(int index) {
  Character* c = AnimalAt(_CharacterManager, currentIndex, "TexturePurchaseButtonUpdate");
  CharacterManager::CharacterTexture* skin = c ? SkinOf(*c, currentIndex, index, "TexturePurchaseButtonUpdate") : nullptr;
  if (!skin) return;
  SetText(texturePriceText, std::to_string(skin->TexturePrice));
  if (Button* b = texturePurchaseButton.get()) b->interactable = GlobalValues::Diamonds >= skin->TexturePrice;
}

void MainMenuManager::OnTexturePurchase() {
  Character* c = AnimalAt(_CharacterManager, currentIndex, "OnTexturePurchase");
  CharacterManager::CharacterTexture* skin = c ? SkinOf(*c, currentIndex, currentTexture, "OnTexturePurchase") : nullptr;
  if (!skin) return;
  // The button is the usual guard; a press that slips past it must not buy twice or run into debt.
  if (skin->isLock != 0) return;
  if (GlobalValues::Diamonds < skin->TexturePrice) {
    Show(NoDiamondPanel, true);
    return;
  }
  PreferenceStore::Batch save;  // the price, the ownership and the skin worn together
  skin->isLock = 1;
  GlobalValues::Diamonds -= skin->TexturePrice;
  Debug::Log("On Texture Purchase Working");
  TexturePurchaseButtonUpdate(currentTexture);
  AnimalTextureApply(currentTexture);
  SaveTexturesPurchase();
}

void MainMenuManager::OnCreateButton() {
  PreferenceStore::Batch save;
  Character* c = AnimalAt(_CharacterManager, SpawnedCharacterIndex, "OnCreateButton");
  if (c && SkinOf(*c, SpawnedCharacterIndex, currentTexture, "OnCreateButton"))
    PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterTextureIndex, SpawnedCharacterIndex), currentTexture);
  GlobalValues::WolfTexturePanelFirstTime = 1;
  Show(WolfTexturePanel, false);
  Show(MainMenuPanels, true);
  Show(AnimalPanel, true);
  SetFullViewport();
}

void MainMenuManager::OpenSkinPicker() {
  Character* c = AnimalAt(_CharacterManager, SpawnedCharacterIndex, "OpenSkinPicker");
  if (!c) return;
  const int saved = PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterTextureIndex, SpawnedCharacterIndex));
  CharacterManager::CharacterTexture* skin = saved >= 0 && saved < static_cast<int>(c->CharacterTextures.size())
                                                 ? &c->CharacterTextures[static_cast<size_t>(saved)]
                                                 : nullptr;
  // A saved skin the animal does not have (or no longer owns) gives way to its first one.
  currentTexture = skin && skin->isLock != 0 ? saved : 0;
  TexturePurchaseButtonUpdate(currentTexture);
  if (GameObject* g = ObjectOf(createButton)) g->SetActive(true);
  if (Button* b = createButton.get()) b->interactable = true;
  if (GameObject* g = ObjectOf(texturePurchaseButton)) g->SetActive(false);
  Show(WolfTexturePanel, true);
}

void MainMenuManager::CloseSkinPicker() {
  // A skin tried on but not bought comes off again: the models wear the saved choice.
  const int k = PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterTextureIndex, SpawnedCharacterIndex));
  SkinModel(SpawnedCharacterModel.get(), SpawnedCharacterIndex, k, "CloseSkinPicker");
  SkinModel(babyWolf.get(), SpawnedCharacterIndex, k, "CloseSkinPicker");
  currentTexture = k;
  Show(NoDiamondPanel, false);
  Show(WolfTexturePanel, false);
  Show(MainMenuPanels, true);
  Show(AnimalPanel, true);
  SetFullViewport();
}

// The four ownership keys belong to the player's animal: the one on show when they were loaded.
// Saving them from an animal browsed to later would overwrite the player's purchases with that
// animal's catalogue values.
void MainMenuManager::SaveTexturesPurchase() {
  Character* c = AnimalAt(_CharacterManager, SpawnedCharacterIndex, "SaveTexturesPurchase");
  if (c) {
    for (int n = 1; n <= 4; ++n)
      if (CharacterManager::CharacterTexture* skin = SkinOf(*c, SpawnedCharacterIndex, n, "SaveTexturesPurchase"))
        PlayerPrefs::SetInt(IndexedKey(kTexture, n), skin->isLock);
  }
  Debug::Log("Textures Should Save");
}

void MainMenuManager::LoadTexturesPurchase() {
  Character* c = AnimalAt(_CharacterManager, SpawnedCharacterIndex, "LoadTexturesPurchase");
  if (c) {
    for (int n = 1; n <= 4; ++n)
      if (CharacterManager::CharacterTexture* skin = SkinOf(*c, SpawnedCharacterIndex, n, "LoadTexturesPurchase"))
        skin->isLock = PlayerPrefs::GetInt(IndexedKey(kTexture, n));
    texturesLoaded_ = true;
  }
  Debug::Log("Textures Should Reload");
}

}  // namespace bf
