// The menu manager's animal shop: a locked animal is bought for its catalogue price in coins, an
// owned one is chosen as the player's animal. Both are saved at once.
#include "menu/AnimalOffer.h"
#include "menu/MainMenuManager.h"
#include "menu/MenuParts.h"

namespace bf {

using namespace menuparts;

void MainMenuManager::OnAnimalOffer() {
  Character* c = AnimalAt(_CharacterManager, currentIndex, "OnAnimalOffer");
  if (!c) return;
  switch (OfferFor(*c, currentIndex == SpawnedCharacterIndex).action) {
    case AnimalOffer::Action::Buy:
      BuyAnimal(currentIndex);
      break;
    case AnimalOffer::Action::Choose:
      ChooseAnimal(currentIndex);
      break;
    case AnimalOffer::Action::Selected:
      break;
  }
}

// As the attack shop sells: the price in coins, the not-enough-coins panel when they fall short,
// the total running down to the new balance.
void MainMenuManager::BuyAnimal(int index) {
  Character* c = AnimalAt(_CharacterManager, index, "BuyAnimal");
  if (!c) return;
  // A press that slips past the button's state must not sell an owned animal again.
  if (!c->IsLock) return;
  const int coins = GlobalValues::Coins;
  const int price = c->Price;
  if (coins < price) {
    Show(NoShopPanel, true);
    return;
  }
  PreferenceStore::Batch save;  // the price, the ownership and the choice together
  c->IsLock = false;
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterLockStatus, index), 1);
  StartCount(coins, coins - price, TotalCoins, 1.0f);
  GlobalValues::Coins = coins - price;
  // A bought animal is the one the player goes on with.
  ChooseAnimal(index);
}

void MainMenuManager::ChooseAnimal(int index) {
  Character* c = AnimalAt(_CharacterManager, index, "ChooseAnimal");
  if (!c) return;
  if (c->IsLock) {
    Debug::LogErrorf("ChooseAnimal: animal {} is locked; it is bought first", index);
    return;
  }
  PreferenceStore::Batch save;
  std::vector<Character>& animals = _CharacterManager->Characters;
  for (size_t i = 0; i < animals.size(); ++i) {
    const bool chosen = static_cast<int>(i) == index;
    animals[i].IsSelected = chosen;
    // Stored the other way round: 0 is selected.
    PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterSelectedStatus, static_cast<int>(i)), chosen ? 0 : 1);
  }
  if (index != SpawnedCharacterIndex) {
    // The player's animal changes: the customisation and the skins are for it now, and the four skin
    // ownership keys go with it, as they would at the next start.
    if (texturesLoaded_) SaveTexturesPurchase();
    SpawnedCharacterIndex = index;
    if (texturesLoaded_) LoadTexturesPurchase();
  }
  if (index == currentIndex) {
    // On the stand it wears its own saved skin now, and the cub with it.
    const int k = PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterTextureIndex, index));
    SkinModel(SpawnedCharacterModel.get(), index, k, "ChooseAnimal");
    UpdateBabyMat();
  }
}

}  // namespace bf
