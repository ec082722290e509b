// The animal shop of the showroom: what the name plate says of each animal (its price, owned, the
// player's own) and what its button does (buy, choose, nothing once chosen), through the menu's own
// controls and the stored keys.
#include "core/CharacterManager.h"
#include "menu/MenuFixture.h"
#include "platform/ui/Image.h"

namespace bf::test {
namespace {

constexpr const char* kPanel = "Screens/AnimalPanel/";

class AnimalShopTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    content_.animals[0].IsSelected = true;
    content_.animals[1].Price = 1500;  // the locked fox
    Character free = Animal("wolf", true, {0}, {0});
    free.CharacterName = "Grey wolf";
    content_.animals.push_back(free);  // locked, no price
  }
  void ShowAnimal(int index) {
    for (int step = 0; step < 8 && manager().currentIndex != index; ++step) Press(std::string(kPanel) + "Next");
    ASSERT_EQ(manager().currentIndex, index);
    Step();
  }
  Button* Offer() { return At(std::string(kPanel) + "AnimalOffer")->GetComponent<Button>(); }
  std::vector<int> StoredSelection() {
    std::vector<int> out;
    for (size_t i = 0; i < catalogue().Characters.size(); ++i)
      out.push_back(Int(IndexedKey(GlobalValues::_CharacterSelectedStatus, static_cast<int>(i))));
    return out;
  }
};

TEST_F(AnimalShopTest, ThePlateSaysHowEachAnimalIsHadAndTheButtonWhatItDoes) {
  struct Case {
    int animal;
    const char* unlock;
    const char* caption;
    bool pressable;
    bool coin;
  } const cases[] = {
      {0, "Your animal", "SELECTED", false, false},
      {1, "Unlock for 1500 coins", "BUY  1500", true, true},
      {2, "Owned", "CHOOSE", true, false},
      {3, "Free to unlock", "GET IT FREE", true, false},
  };
  OpenReturning();
  for (const Case& c : cases) {
    SCOPED_TRACE(catalogue().Characters[static_cast<size_t>(c.animal)].CharacterName);
    ShowAnimal(c.animal);
    EXPECT_EQ(TextAt(std::string(kPanel) + "Nameplate/Unlock")->text, c.unlock);
    EXPECT_EQ(TextAt(std::string(kPanel) + "AnimalOffer/Caption")->text, c.caption);
    EXPECT_EQ(Offer()->interactable, c.pressable);
    EXPECT_EQ(At(std::string(kPanel) + "AnimalOffer/Coin")->activeSelf(), c.coin);
  }
}

// A purchase takes the price and makes the animal the player's one; short of coins, the panel says
// so and nothing changes.
TEST_F(AnimalShopTest, BuyingTakesThePriceOpensTheAnimalAndChoosesIt) {
  struct Case {
    int coins;
    bool bought;
  } const cases[] = {{1500, true}, {2000, true}, {1499, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    Restart();  // a fresh installation with the same catalogue
    OpenReturning([&] { GlobalValues::Coins = c.coins; });
    ShowAnimal(1);
    Press(std::string(kPanel) + "AnimalOffer");
    Step(90);  // the coin count
    EXPECT_EQ(static_cast<int>(GlobalValues::Coins), c.bought ? c.coins - 1500 : c.coins);
    EXPECT_EQ(TextAt("TopBar/Coins/Value")->text, std::to_string(GlobalValues::Coins));
    EXPECT_EQ(catalogue().Characters[1].IsLock, !c.bought);
    EXPECT_EQ(Int(IndexedKey(GlobalValues::_CharacterLockStatus, 1)), c.bought ? 1 : 0);
    EXPECT_EQ(At("Overlays/NoShopPanel")->activeSelf(), !c.bought);
    EXPECT_EQ(catalogue().FirstSelectedIndex(), c.bought ? 1 : 0);
    EXPECT_EQ(manager().SpawnedCharacterIndex, c.bought ? 1 : 0);
    EXPECT_EQ(TextAt(std::string(kPanel) + "AnimalOffer/Caption")->text, c.bought ? "SELECTED" : "BUY  1500");
    if (c.bought) {
      EXPECT_EQ(StoredSelection(), (std::vector<int>{1, 0, 1, 1}));
    }
  }
}

// Choosing an owned animal saves the choice at once; the customisation, the skins and the missions
// are for it from then on, the skins the player bought go with it, and leaving the browser shows
// the chosen animal again.
TEST_F(AnimalShopTest, ChoosingMakesTheAnimalThePlayersOneAndSavesIt) {
  OpenReturning([] { PlayerPrefs::SetInt("Texture2", 1); });  // a skin bought before
  Press("Screens/MainMenuPanels/Button3_ANIMALS");
  ShowAnimal(2);
  // Browsing selects it for the missions, in memory; it is not the player's animal yet.
  EXPECT_EQ(catalogue().FirstSelectedIndex(), 2);
  EXPECT_EQ(StoredSelection(), (std::vector<int>{0, 1, 1, 1}));
  EXPECT_EQ(manager().SpawnedCharacterIndex, 0);
  Press(std::string(kPanel) + "AnimalOffer");
  EXPECT_EQ(catalogue().FirstSelectedIndex(), 2);
  EXPECT_EQ(StoredSelection(), (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(manager().SpawnedCharacterIndex, 2);
  EXPECT_EQ(catalogue().Characters[2].CharacterTextures[2].isLock, 1) << "the bought skin goes with the choice";
  EXPECT_EQ(TextAt(std::string(kPanel) + "AnimalOffer/Caption")->text, "SELECTED");

  ShowAnimal(3);
  Press(std::string(kPanel) + "AnimalsBack");
  Step();
  EXPECT_EQ(manager().currentIndex, 2) << "back on the main menu the chosen animal stands";
  Press("Screens/MainMenuPanels/Button1_CUSTOMISE");
  ASSERT_TRUE(custom().InitCharacterOnCustomizePanel);
  EXPECT_EQ(custom().InitCharacterOnCustomizePanel->name(), catalogue().Characters[2].CharacterModel->name() + "(Clone)");

  // A later start loads the stored choice.
  for (Character& a : catalogue().Characters) a.IsSelected = false;
  catalogue().LoadCharacterData();
  EXPECT_EQ(catalogue().FirstSelectedIndex(), 2);
}

}  // namespace
}  // namespace bf::test
