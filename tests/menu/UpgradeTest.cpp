// The customisation panel: attribute upgrades through the upgrade view's own buttons, the panel
// model, and the player's name field.
#include "menu/MenuFixture.h"
#include "platform/ui/Slider.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

namespace bf::test {
namespace {

// The tests press buttons by path and compare two copies of an attribute: the number in
// PlayerPrefs and the one in the catalogue's first character. A purchase has to move both.
class UpgradeTest : public MenuFixture {
 protected:
  static constexpr const char* kPanel = "Screens/CustomizePanel/Panel";
  void OpenUpgrades() {
    Press("Screens/MainMenuPanels/Button1_CUSTOMISE");
    Press(std::string(kPanel) + "/UpgradeTab");
  }
  void Buy(const std::string& row) { Press(std::string(kPanel) + "/UpgradeView/" + row + "/Buy"); }
  float Saved(const std::string& key) { return PlayerPrefs::GetFloat(key); }
  // Returned by reference, so a test can set a starting value here and see what the presses
  // change. The keys passed to Saved end in 0 to match this first character.
  CharacterManager::CharacterAttribute& Live() { return catalogue().Characters[0].CharacterSkills; }
};

// Each row has its price, priced by what its step is worth; its button shows the step and the price.
TEST_F(UpgradeTest, EachPurchaseCostsItsRowsPriceAndStopsAtTheCapTestedBeforeTheStep) {
  using A = AnimalCutomization::Attribute;
  // Kept in the order of the rows array below, because the label check reads both with the same
  // index.
  struct Price {
    A attribute;
    int coins;
    const char* step;
  } prices[] = {{A::Health, 600, "+20"}, {A::Damage, 1300, "+20"}, {A::Defence, 300, "+20"},
                {A::MovementSpeed, 250, "+2"}};
  for (const Price& p : prices) EXPECT_EQ(AnimalCutomization::UpgradePrice(p.attribute), p.coins);

  // 480 with 1200 coins becomes 500 for 600; the second press could be paid for but changes
  // nothing and opens no panel. 490 still gets a whole step and ends at 510. With 700 coins
  // Defence takes two steps at 300 each, to 40, and leaves 100.
  struct Case {
    const char* row;
    const char* key;
    float saved;
    int coins;
    int presses;
    float savedAfter;
    int coinsAfter;
    bool panel;  // the not-enough-coins panel opened
  } cases[] = {
      {"Health", "Health0", 480, 1200, 2, 500, 600, false},   // the second press finds the cap reached
      {"Health", "Health0", 490, 600, 1, 510, 0, false},      // below the cap: may pass it
      {"Damage", "Damage0", 290, 1300, 1, 310, 0, false},
      {"Damage", "Damage0", 100, 1299, 1, 100, 1299, true},     // one coin short
      {"Defence", "Defence0", 199, 299, 1, 199, 299, true},
      {"Defence", "Defence0", 0, 700, 2, 40, 100, false},
      {"Movement", "MovementSpeed0", 58, 1500, 2, 60, 1250, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " from " + std::to_string(c.saved));
    Restart();
    OpenReturning([&] { GlobalValues::Coins = c.coins; });
    PlayerPrefs::SetFloat(c.key, c.saved);
    float& live = std::string(c.row) == "Health"   ? Live().Health
                  : std::string(c.row) == "Damage" ? Live().Damage
                  : std::string(c.row) == "Defence" ? Live().Defence
                                                    : Live().MovementSpeed;
    const float liveBefore = live;
    OpenUpgrades();
    for (int i = 0; i < c.presses; ++i) Buy(c.row);
    EXPECT_FLOAT_EQ(Saved(c.key), c.savedAfter);
    // The saved value is set after the menu opened, so the live one may have started elsewhere;
    // only the rise is compared. From 480 to 500 the live value must gain 20, whatever it was.
    EXPECT_FLOAT_EQ(live, liveBefore + (c.savedAfter - c.saved));
    EXPECT_EQ(Int(GlobalValues::_Coins), c.coinsAfter);
    EXPECT_EQ(manager().TotalCoins->text, std::to_string(c.coinsAfter));
    EXPECT_EQ(manager().NoShopPanel->activeSelf(), c.panel);
  }

  const char* rows[] = {"Health", "Damage", "Defence", "Movement"};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i]);
    const std::string button = std::string(kPanel) + "/UpgradeView/" + rows[i] + "/Buy/";
    Text* step = TextAt(button + "Step");
    Text* price = TextAt(button + "Price");
    ASSERT_TRUE(step && price);
    EXPECT_EQ(step->text, prices[i].step);
    EXPECT_EQ(price->text, std::to_string(prices[i].coins));
  }
}

// The info view shows the attributes too: after an upgrade it shows the new value, not the old one.
TEST_F(UpgradeTest, TheInfoViewShowsAnUpgradeAtOnce) {
  OpenReturning([] { GlobalValues::Coins = 1300; });
  OpenUpgrades();
  Buy("Damage");
  Press(std::string(kPanel) + "/InfoTab");
  EXPECT_EQ(custom().DamageInfoValue->text, fmt::format("{}", Live().Damage));
  // The line above would also pass if label and attribute had both stayed unchanged; the fixed
  // number rules that out. One step of 20 on a start of 20 gives 40.
  EXPECT_EQ(custom().DamageInfoValue->text, "40");
}

TEST_F(UpgradeTest, AnAttributeNeverSavedReadsZeroAndCanBeUpgraded) {
  // A later start whose progress lacks the movement-speed key (the lock and selection keys say:
  // unlocked, selected).
  Open([] {
    GlobalValues::FirstRun = 1;
    GlobalValues::PlayerPanel = GlobalValues::WolfTexturePanelFirstTime = 1;
    GlobalValues::Coins = 250;
    PlayerPrefs::SetInt("CharacterLockStatus0", 1);
    PlayerPrefs::SetInt("CharacterSelectedStatus0", 0);
  });
  Press("Overlays/PrivacyPolicyPanel/Box/Accept");
  // If something on the way had written a default under this key, the zero below would prove
  // nothing about a missing one.
  ASSERT_FALSE(PlayerPrefs::HasKey("MovementSpeed0"));
  EXPECT_FLOAT_EQ(Live().MovementSpeed, 0);
  OpenUpgrades();
  Buy("Movement");
  EXPECT_FLOAT_EQ(Saved("MovementSpeed0"), 2);
  EXPECT_FLOAT_EQ(Live().MovementSpeed, 2);
  EXPECT_EQ(custom().CurrentMovementText->text, "2");
}

TEST_F(UpgradeTest, ABarPastItsMaximumShowsFull) {
  OpenReturning([] { GlobalValues::Coins = 1300; });
  PlayerPrefs::SetFloat("Damage0", 290);
  // Both copies start at 290, so the text shows 310 after one step whichever of them the view
  // reads.
  Live().Damage = 290;
  OpenUpgrades();
  Buy("Damage");
  EXPECT_EQ(custom().CurrentDamageText->text, "310");
  // Text and bar part ways here: the number reads 310 while the slider stops at 300, which makes
  // its normalised value and its fill 1.
  EXPECT_FLOAT_EQ(custom().DamageSlider->value(), 300) << "a bar holds its maximum";
  EXPECT_FLOAT_EQ(custom().DamageSlider->normalizedValue(), 1.0f);
  EXPECT_FLOAT_EQ(custom().DamageSlider->fillImage->fillAmount, 1.0f);
}

TEST_F(UpgradeTest, EveryOpeningMakesAPanelModelAndClosingRemovesTheLast) {
  OpenReturning();
  Press("Screens/MainMenuPanels/Button1_CUSTOMISE");
  custom().LoadInfoPanelData();  // a second opening without closing
  Step();
  Transform* stand = custom().CharacterSpawnPoint.get();
  ASSERT_EQ(stand->childCount(), 2);
  // Remembered before closing, so the last check can tell that the older model stayed and the
  // second one went.
  GameObject* first = stand->GetChild(0)->gameObject();
  Press("Screens/CustomizePanel/Back");
  // An object handed to Destroy stays until the frame ends, so a frame passes before the children
  // are counted.
  Step();
  ASSERT_EQ(stand->childCount(), 1);
  EXPECT_EQ(stand->GetChild(0)->gameObject(), first);
}

// The limit counts characters, not bytes: 24 of the 27 two-byte letters are kept, which is 48
// bytes. Spaces at either end are kept too.
TEST_F(UpgradeTest, TheNameIsStoredAsTypedUpToTwentyFourCharactersOfAnyScript) {
  struct Case {
    std::string typed, stored;
  } cases[] = {
      {"Zoë 狼 🐺 Ñandú", "Zoë 狼 🐺 Ñandú"},
      {"  spaced  ", "  spaced  "},
      {"abcdefghijklmnopqrstuvwxyz0123", "abcdefghijklmnopqrstuvwx"},
      {"ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", "ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ"},  // 27 typed, cut at a character boundary
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Restart();
    OpenReturning();
    Press("Screens/MainMenuPanels/Button1_CUSTOMISE");
    Press(std::string(kPanel) + "/InputField_PlayerName");
    {
      // The script lives only in this block and is gone before SaveName is pressed; the Step
      // inside gives the field a frame to take the text.
      InputScript script(*engine_->GetSubsystem<InputState>());
      script.Type(c.typed);
      Step();
    }
    Press(std::string(kPanel) + "/SaveName");
    EXPECT_EQ(GlobalValues::PlayerName.get(), c.stored);
    Press("Screens/CustomizePanel/Back");
    EXPECT_EQ(manager().CharacterName->text, c.stored);
  }
}

TEST_F(UpgradeTest, ANameSavedByAnEarlierVersionIsShownWhateverItHolds) {
  const std::string broken = "W\xff\xfe" "lf \xe7\x8b";  // invalid and cut-off UTF-8
  OpenReturning([&] { GlobalValues::PlayerName = broken; });
  EXPECT_EQ(manager().CharacterName->text, broken);
  EXPECT_GT(manager().CharacterName->preferredWidth(), 0.0f);
  Press("Screens/MainMenuPanels/Button1_CUSTOMISE");
  // The field may drop bytes but must not make the name longer. It has 8 bytes; putting a
  // three-byte replacement character in place of each bad byte would exceed that.
  EXPECT_LE(custom().InputField_PlayerName->text().size(), broken.size());
}

}  // namespace
}  // namespace bf::test
