// The skin picker: previews, purchases with diamonds, confirming, the four saved ownership keys,
// and skin indices outside an animal's skins.
#include "core/AnimalBody.h"
#include "menu/MenuFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bf::test {
namespace {

// Drives the picker by pressing widgets by path, then compares three records that must agree: the
// saved keys, the catalogue's skin entries and the texture drawn on the models. The catalogue
// helpers and Chosen are fixed to animal 0.
class SkinTest : public MenuFixture {
 protected:
  static std::string Tile(int i) { return "Screens/WolfTexturePanel/Skin" + std::to_string(i); }
  void OpenSkins() { Press("Screens/MainMenuPanels/Button2_SKINS"); }
  // Returns the texture's address, to be compared with Skin(k) by identity. The model must exist
  // and carry an AnimalBody, since nothing here tests for null.
  const Texture* Worn(GameObject* model) {
    return model->GetComponentInChildren<AnimalBody>(true)->AnimalBodyMesh->drawnMaterial()->mainTexture.get();
  }
  const Texture* Skin(int k) { return catalogue().Characters[0].CharacterTextures[static_cast<size_t>(k)].AnimalTexture.get(); }
  // Returns a reference so that a test can overwrite the entry. isLock reads backwards: 1 means
  // the skin is owned, 0 that it is still for sale.
  CharacterManager::CharacterTexture& Owned(int k) { return catalogue().Characters[0].CharacterTextures[static_cast<size_t>(k)]; }
  GameObject* BuyObject() { return manager().texturePurchaseButton->gameObject(); }
  GameObject* ConfirmObject() { return manager().createButton->gameObject(); }
  int Chosen() { return Int("CharacterTextureIndex0"); }
};

// Two indices are kept apart: TextureIndexNew follows the skin being tried on, while
// CharacterTextureIndex0 moves only when that skin is owned. After tiles 1 and 3 they hold 3 and
// 1.
TEST_F(SkinTest, PreviewingAnOwnedSkinSavesItAndAnUnownedOneOnlyDressesTheModels) {
  OpenReturning([] { PlayerPrefs::SetInt("Texture1", 1); });
  OpenSkins();
  Press(Tile(1));  // owned
  EXPECT_EQ(Chosen(), 1);
  EXPECT_TRUE(ConfirmObject()->activeSelf());
  EXPECT_FALSE(BuyObject()->activeSelf());
  Press(Tile(3));  // not owned
  EXPECT_EQ(Chosen(), 1);
  EXPECT_EQ(Int("TextureIndexNew"), 3);
  EXPECT_EQ(Worn(manager().SpawnedCharacterModel.get()), Skin(3));
  EXPECT_EQ(Worn(manager().babyWolf.get()), Skin(3));
  EXPECT_FALSE(ConfirmObject()->activeSelf());
  EXPECT_TRUE(BuyObject()->activeSelf());
  EXPECT_EQ(manager().texturePriceText->text, "60");
}

TEST_F(SkinTest, TheBuyButtonTakesExactlyThePriceInDiamonds) {
  struct Case {
    int diamonds;
    bool buys;
  } cases[] = {{40, true}, {39, false}};  // skin 2 costs 40
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diamonds);
    // The first row leaves skin 2 bought and chosen, so the second needs a new start to find it
    // unowned.
    Restart();
    OpenReturning([&] { GlobalValues::Diamonds = c.diamonds; });
    OpenSkins();
    Press(Tile(2));
    EXPECT_EQ(manager().texturePurchaseButton->interactable, c.buys);
    // Pressed in both rows, even when the button is not interactable: with 39 diamonds the checks
    // below must find everything unchanged.
    Press(BuyObject());
    EXPECT_EQ(Int(GlobalValues::_Diamonds), c.buys ? 0 : c.diamonds);
    EXPECT_EQ(Owned(2).isLock, c.buys ? 1 : 0);
    EXPECT_EQ(Int("Texture2"), c.buys ? 1 : 0);
    // A purchase also makes the skin the saved choice, with no press on Confirm.
    EXPECT_EQ(Chosen(), c.buys ? 2 : 0);
    EXPECT_EQ(Logged("On Texture Purchase Working"), c.buys);
    EXPECT_EQ(ConfirmObject()->activeSelf(), c.buys);
  }
}

TEST_F(SkinTest, OwnershipOfSkinsOneToFourIsSavedAndReloadedIntoTheAnimalOnShow) {
  OpenReturning([] { GlobalValues::Diamonds = 1000; });
  OpenSkins();
  // Skin 2 is left out on purpose: a load that marked every skin as owned, or mixed up the keys,
  // would show at the gap.
  for (int n : {1, 3, 4}) {
    Press(Tile(n));
    Press(BuyObject());
  }
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(Int("Texture" + std::to_string(n)), n == 2 ? 0 : 1) << n;
  // A later start: the catalogue keeps its designed ownership until the menu reloads it.
  for (int n = 1; n <= 4; ++n) Owned(n).isLock = 0;
  engine_->LoadSceneNow(1);
  Step(60);
  // The catalogue entries were set to 0 before the scene load, so a 1 here can only have come back
  // from the saved keys.
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(Owned(n).isLock, n == 2 ? 0 : 1) << n;
  EXPECT_TRUE(Logged("Textures Should Save"));
  EXPECT_TRUE(Logged("Textures Should Reload"));
}

// The ownership keys, such as Texture3, carry no animal number, unlike CharacterTextureIndex0.
// Saving at quit from whichever animal is on the stand would therefore write another animal's 0
// over the player's purchase.
TEST_F(SkinTest, BrowsingAfterAPurchaseDoesNotLoseItAtQuit) {
  content_.animals[0].IsSelected = true;
  OpenReturning([] { GlobalValues::Diamonds = 100; });
  // Moves the stand away from animal 0, so that finding currentIndex at 0 later proves the picker
  // moved it back.
  Press("Screens/AnimalPanel/Next");
  Press("Screens/AnimalPanel/Next");
  OpenSkins();
  EXPECT_EQ(manager().currentIndex, 0) << "the picker puts the player's animal back on the stand";
  Press(Tile(3));
  Press(BuyObject());
  Press("Screens/WolfTexturePanel/Confirm");
  Press("Screens/AnimalPanel/Next");  // the fox, whose skin 3 is not owned
  engine_->NotifyQuit();
  EXPECT_EQ(Int("Texture3"), 1);
}

TEST_F(SkinTest, AFreshInstallOwnsOnlySkinZeroWhateverTheCatalogueSays) {
  // Changed before the menu opens, so the load meets a catalogue that claims skins 1 to 4 are
  // owned while no key for them has been saved.
  for (int n = 1; n <= 4; ++n) content_.animals[0].CharacterTextures[static_cast<size_t>(n)].isLock = 1;
  OpenReturning();
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(Owned(n).isLock, 0) << n;
  EXPECT_EQ(Owned(0).isLock, 1);
}

TEST_F(SkinTest, ConfirmingWithoutAPreviewKeepsTheSavedSkinAndReturnsToTheMainMenu) {
  OpenReturning([] {
    PlayerPrefs::SetInt("CharacterTextureIndex0", 3);
    PlayerPrefs::SetInt("Texture3", 1);
    // Starts the flag at 0 so that the 1 read after Confirm is known to have been written during
    // this visit.
    GlobalValues::WolfTexturePanelFirstTime = 0;
  });
  OpenSkins();
  // The camera draws into 64% of the width while the picker is open; leaving must restore the full
  // rectangle, as the last check confirms.
  EXPECT_EQ(manager().MyCamera->GetComponent<Camera>()->rect.width, 0.64f);
  // With no tile pressed, the buttons follow the saved skin: 3 is owned, so Confirm is offered and
  // Buy is hidden.
  EXPECT_TRUE(ConfirmObject()->activeSelf());
  EXPECT_FALSE(BuyObject()->activeSelf());
  Press("Screens/WolfTexturePanel/Confirm");
  EXPECT_EQ(Chosen(), 3) << "the saved skin is the one on show, and the one kept";
  EXPECT_EQ(Worn(manager().SpawnedCharacterModel.get()), Skin(3));
  EXPECT_EQ(Int(GlobalValues::_WolfTexturePanelFirstTime), 1);
  EXPECT_FALSE(manager().WolfTexturePanel->activeSelf());
  EXPECT_TRUE(manager().MainMenuPanels->activeSelf());
  EXPECT_TRUE(manager().AnimalPanel->activeSelf());
  EXPECT_EQ(manager().MyCamera->GetComponent<Camera>()->rect, (Rect{0, 0, 1, 1}));
}

// The picker can be left without choosing, by its Back button or the back key: the saved skin stays,
// on the store and on the models, whatever was tried on.
TEST_F(SkinTest, BackOrTheBackKeyLeavesThePickerWithTheSavedSkin) {
  for (bool key : {false, true}) {
    SCOPED_TRACE(key ? "back key" : "Back button");
    Restart();
    OpenReturning([] {
      PlayerPrefs::SetInt("CharacterTextureIndex0", 1);
      PlayerPrefs::SetInt("Texture1", 1);
    });
    OpenSkins();
    Press(Tile(3));  // tried on, not owned
    // Proves the models really changed to skin 3; otherwise the later checks for skin 1 would also
    // pass if leaving restored nothing.
    ASSERT_EQ(Worn(manager().SpawnedCharacterModel.get()), Skin(3));
    if (key) {
      InputScript script(*engine_->GetSubsystem<InputState>());
      script.TapKey(KeyCode::Escape);
      Step(3);
    } else {
      Press("Screens/WolfTexturePanel/Back");
    }
    EXPECT_FALSE(manager().WolfTexturePanel->activeSelf());
    EXPECT_TRUE(manager().MainMenuPanels->activeSelf());
    // The back key must be used up by the picker and not go on to open the exit panel in the same
    // press.
    EXPECT_FALSE(manager().exitpanel->activeSelf()) << "one press closes the picker only";
    EXPECT_EQ(manager().MyCamera->GetComponent<Camera>()->rect, (Rect{0, 0, 1, 1}));
    EXPECT_EQ(Chosen(), 1);
    EXPECT_EQ(Worn(manager().SpawnedCharacterModel.get()), Skin(1));
    EXPECT_EQ(Worn(manager().babyWolf.get()), Skin(1));
  }
}

TEST_F(SkinTest, ABuyPressWithoutTheDiamondsSaysSoAndBuysNothing) {
  OpenReturning([] { GlobalValues::Diamonds = 39; });
  OpenSkins();
  Press(Tile(2));  // 40 diamonds
  // The case depends on a disabled button: its press must still be answered, with the notice and
  // not with silence.
  ASSERT_FALSE(manager().texturePurchaseButton->interactable);
  Press(BuyObject());
  EXPECT_TRUE(At("Overlays/NoDiamondPanel")->activeInHierarchy());
  EXPECT_EQ(TextAt("Overlays/NoDiamondPanel/Box/Title")->text, "Not enough diamonds");
  EXPECT_EQ(Int(GlobalValues::_Diamonds), 39);
  EXPECT_EQ(Owned(2).isLock, 0);
  Press("Overlays/NoDiamondPanel/Box/Close");
  EXPECT_FALSE(At("Overlays/NoDiamondPanel")->activeSelf());
  EXPECT_TRUE(manager().WolfTexturePanel->activeSelf());
}

TEST_F(SkinTest, SkinIndicesOutsideTheAnimalsSkinsStopWithAnError) {
  // Leaves skins 0 to 2, so loading ownership for skins 1 to 4 first fails at 3.
  content_.animals[0].CharacterTextures.resize(3);  // fewer than the four saved ownership keys need
  OpenReturning([] { GlobalValues::Diamonds = 500; });
  EXPECT_TRUE(LoggedError("LoadTexturesPurchase: animal 0 has no skin 3 (it has 3)"));
  // One index below the range, the first past its end, and one far beyond it.
  for (int k : {-1, 3, 40}) {
    manager().AnimalTextureApply(k);
    EXPECT_TRUE(LoggedError("AnimalTextureApply: animal 0 has no skin " + std::to_string(k) + " (it has 3)"));
  }
  EXPECT_EQ(Int("TextureIndexNew"), 0);
  // Set directly, to reach the purchase with an index that the checked preview refuses. It is
  // still 7 when OnCreateButton runs below, which must then leave the saved choice at 0.
  manager().currentTexture = 7;
  manager().OnTexturePurchase();
  EXPECT_TRUE(LoggedError("OnTexturePurchase: animal 0 has no skin 7 (it has 3)"));
  EXPECT_EQ(Int(GlobalValues::_Diamonds), 500);
  manager().OnCreateButton();
  EXPECT_EQ(Chosen(), 0) << "an index outside the skins is not saved as the choice";
  // The customisation panel's model and its own skin control.
  PlayerPrefs::SetInt("CharacterTextureIndex0", 5);
  custom().SpawnCharacter();
  EXPECT_TRUE(LoggedError("SpawnCharacter: animal 0 has no skin 5 (it has 3)"));
  custom().AnimalTextureApply(12);
  EXPECT_TRUE(LoggedError("AnimalTextureApply: animal 0 has no skin 12 (it has 3)"));
  // Neither the failed spawn nor the refused index 12 writes to the key: the bad saved value 5 is
  // reported but left as it was.
  EXPECT_EQ(Chosen(), 5);
}

}  // namespace
}  // namespace bf::test
