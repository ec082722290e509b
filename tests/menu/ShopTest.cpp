// The special-attack shop: selecting a slot, paying for an attack, the buy handler of the last slot
// pressed, the press filter, and attack or slot indices outside the catalogue or the panel.
#include "core/SpecialAttackButton.h"
#include "menu/MenuFixture.h"
#include "core/AttackTimer.h"
#include "core/TriggerOver.h"
#include "platform/ui/Image.h"

namespace bf::test {
namespace {

class ShopTest : public MenuFixture {
 public:
  using MenuFixture::manager;
  using MenuFixture::Press;

 protected:
  static constexpr const char* kBuy = "Screens/AnimalPanel/Details/BuyButtonSpecialAttack";
  GameObject* BuyButton() { return manager().BuyButtonSpecialAttack.get(); }
  bool Locked(int slot) {
    return manager().Attacks[static_cast<size_t>(slot)]->GetComponent<SpecialAttackButton>()->LockImage->activeSelf();
  }
  std::string OwnedKey(int animal, int attack) { return IndexedKey(GlobalValues::_CharacterSpecialAttack, animal, attack); }
};

TEST_F(ShopTest, APurchasePaysThePriceOrOpensTheNotEnoughCoinsPanel) {
  // Attack prices of the first animal: 0, 300, 600, 0, 0, 1200.
  struct Case {
    const char* what;
    int coins, attack;
    bool bought;
    int left;
  } cases[] = {
      {"exactly enough", 300, 1, true, 0},
      {"one coin short", 299, 1, false, 299},
      {"a free attack", 50, 0, true, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    OpenReturning([&] { GlobalValues::Coins = c.coins; });
    Press(Slot(c.attack));
    EXPECT_EQ(manager().AbilityPrice->text, std::to_string(content_.animals[0].CharacterAttack[static_cast<size_t>(c.attack)].price));
    ASSERT_TRUE(BuyButton()->activeSelf());
    Press(kBuy);
    EXPECT_EQ(Int(OwnedKey(0, c.attack)), c.bought ? 1 : 0);
    EXPECT_EQ(Int(GlobalValues::_Coins), c.left);
    EXPECT_EQ(manager().NoShopPanel->activeSelf(), !c.bought);
    EXPECT_EQ(Locked(c.attack), !c.bought);
    EXPECT_EQ(BuyButton()->activeSelf(), !c.bought) << "a bought attack cannot be paid for twice";
    Step(70);  // the coin total runs down over a second
    EXPECT_EQ(manager().TotalCoins->text, std::to_string(c.left));
    if (c.bought) {
      EXPECT_EQ(manager().TotalCoins->color, Color::white()) << "the count ends in white";
    }
  }
}

TEST_F(ShopTest, TheBuyButtonBuysTheLastSlotPressed) {
  OpenReturning([] { GlobalValues::Coins = 5000; });
  Press(Slot(1));
  Press(Slot(2));
  EXPECT_FALSE(manager().Attacks[1]->GetComponent<SpecialAttackButton>()->SelectedIcon->activeSelf());
  EXPECT_TRUE(manager().Attacks[2]->GetComponent<SpecialAttackButton>()->SelectedIcon->activeSelf());
  Press(kBuy);
  EXPECT_EQ(Int(OwnedKey(0, 1)), 0);
  EXPECT_EQ(Int(OwnedKey(0, 2)), 1);
  EXPECT_EQ(Int(GlobalValues::_Coins), 5000 - 600);
  // Pressing an owned slot shows it without the buy button; an unowned one shows both.
  Press(Slot(2));
  EXPECT_FALSE(BuyButton()->activeSelf());
  EXPECT_FALSE(Locked(2));
  Press(Slot(5));
  EXPECT_TRUE(BuyButton()->activeSelf());
  EXPECT_TRUE(Locked(5));
  // A fresh installation owns attacks 3 and 4 of the first animal.
  Press(Slot(4));
  EXPECT_FALSE(BuyButton()->activeSelf());
}

TEST_F(ShopTest, ThePurchaseIsBookedForTheAnimalOnShow) {
  OpenReturning([] { GlobalValues::Coins = 100; });
  Press("Screens/AnimalPanel/Prev");  // the bear, whose attack 3 costs 100
  Press(Slot(3));
  EXPECT_EQ(manager().AbilityPrice->text, "100");
  Press(kBuy);
  EXPECT_EQ(Int(OwnedKey(2, 3)), 1);
  EXPECT_EQ(Int(OwnedKey(0, 3)), 1);  // the first animal's own grant, untouched
  EXPECT_TRUE(Logged("This is OnAttack Button Character Index 2 AttackIndex 3"));
}

// The shop sells only what it shows: a slot selected before browsing is no offer for the next animal.
TEST_F(ShopTest, BrowsingAwayFromASelectedSlotTakesTheOfferAway) {
  for (const char* control : {"Next", "Prev"}) {
    SCOPED_TRACE(control);
    Restart();
    OpenReturning([] { GlobalValues::Coins = 5000; });
    Press(Slot(2));  // the wolf's Pounce, 600, not owned
    ASSERT_TRUE(BuyButton()->activeSelf());
    Press(std::string("Screens/AnimalPanel/") + control);
    const int shown = manager().currentIndex;
    ASSERT_NE(shown, 0);
    EXPECT_FALSE(BuyButton()->activeSelf());
    EXPECT_EQ(manager().AbilityPrice->text, "-") << "no price of the animal that went";
    for (const Ref<GameObject>& slot : manager().Attacks)
      EXPECT_FALSE(slot->GetComponent<SpecialAttackButton>()->SelectedIcon->activeSelf()) << slot->name();
    // Even a press that reached the button (a stale handler) sells nothing.
    BuyButton()->GetComponent<Button>()->onClick.Invoke();
    manager().BuyButtonAttack(0, 2);
    EXPECT_EQ(Int(OwnedKey(0, 2)), 0);
    EXPECT_EQ(Int(OwnedKey(shown, 2)), 0);
    EXPECT_EQ(Int(GlobalValues::_Coins), 5000);
    EXPECT_TRUE(Locked(2)) << "the shown animal's padlock stays shut";
    // The shown animal's own slot sells its own attack at its own price.
    Press(Slot(2));
    EXPECT_EQ(manager().AbilityPrice->text,
              std::to_string(content_.animals[static_cast<size_t>(shown)].CharacterAttack[2].price));
    Press(kBuy);
    EXPECT_EQ(Int(OwnedKey(shown, 2)), 1);
    EXPECT_EQ(Int(OwnedKey(0, 2)), 0);
  }
}

// The top bar counts down after an attack; whatever else is bought or paid in that second, it ends
// on the stored balance.
TEST_F(ShopTest, TheCoinCountEndsOnTheStoredBalanceWhateverHappensDuringIt) {
  struct Case {
    const char* what;
    std::function<void(ShopTest&)> during;
    int balance;
  } cases[] = {
      {"an upgrade", [](ShopTest& t) {
         t.Press("Screens/MainMenuPanels/Button1_CUSTOMISE");
         t.Press("Screens/CustomizePanel/Panel/UpgradeTab");
         t.Press("Screens/CustomizePanel/Panel/UpgradeView/Health/Buy");
       }, 5000 - 600 - AnimalCutomization::UpgradePrice(AnimalCutomization::Attribute::Health)},
      {"a second attack", [](ShopTest& t) {
         t.Press(Slot(1));
         t.Press(kBuy);
       }, 5000 - 600 - 300},
      {"the menu reward", [](ShopTest& t) { t.manager().MenuRewrdGranted(); }, 5000 - 600 + 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    OpenReturning([] { GlobalValues::Coins = 5000; });
    Press(Slot(2));
    Press(kBuy);
    Step(20);  // a third of the way down
    ASSERT_NE(manager().TotalCoins->text, "4400");
    c.during(*this);
    Step(80);
    EXPECT_EQ(Int(GlobalValues::_Coins), c.balance);
    EXPECT_EQ(manager().TotalCoins->text, std::to_string(c.balance));
    EXPECT_EQ(manager().TotalCoins->color, Color::white());
  }
}

TEST_F(ShopTest, ThePressFilterDropsPressesOnAButtonThatCoolsDown) {
  OpenReturning();
  auto* trigger = manager().Attacks[1]->GetComponent<TriggerOver>();
  int forwarded = 0;
  trigger->onPointerDown.AddListener([&](PointerEventData&) { ++forwarded; });
  trigger->button()->interactable = false;
  Press(Slot(1));
  EXPECT_EQ(forwarded, 0);
  EXPECT_EQ(manager().AbilityPrice->text, "-");
  EXPECT_FALSE(Logged("On Down"));
  trigger->button()->interactable = true;
  Press(Slot(1));
  EXPECT_EQ(forwarded, 1);
  EXPECT_EQ(manager().AbilityPrice->text, "300");
  EXPECT_TRUE(Logged("On Down"));
  // A button the menu does not listen to (a mission's) only runs its own actions.
  GameObject* missionButton = GameObject::CreateUI("MissionAttack", manager().Attacks[2]->transform()->parent());
  missionButton->AddComponent<Image>();
  missionButton->AddComponent<Button>();
  missionButton->AddComponent<AttackTimer>()->AttackIndex = 2;
  auto* other = missionButton->AddComponent<TriggerOver>();
  other->onPointerDown.AddListener([&](PointerEventData&) { ++forwarded; });
  PointerEventData e;
  other->OnPointerDown(e);
  EXPECT_EQ(forwarded, 2);
  EXPECT_EQ(manager().AbilityPrice->text, "300");
  EXPECT_FALSE(other->Timer) << "the cool-down is looked up for shop presses only";
}

TEST_F(ShopTest, AnimalAttackOrSlotOutsideTheCatalogueOrPanelStopsWithAnError) {
  OpenReturning([] { GlobalValues::Coins = 5000; });
  struct Case {
    int animal, attack;
    const char* error;
  } cases[] = {
      {3, 0, "no animal at index 3 (the catalogue has 3)"},
      {-1, 0, "no animal at index -1 (the catalogue has 3)"},
      {0, 6, "animal 0 has no attack 6 (it has 6)"},
      {1, -2, "animal 1 has no attack -2 (it has 3)"},
  };
  for (const Case& c : cases) {
    manager().OnAttackButton(c.animal, c.attack);
    EXPECT_TRUE(LoggedError(std::string("OnAttackButton: ") + c.error));
    manager().BuyButtonAttack(c.animal, c.attack);
    EXPECT_TRUE(LoggedError(std::string("BuyButtonAttack: ") + c.error));
  }
  EXPECT_EQ(manager().AbilityPrice->text, "-");
  EXPECT_EQ(Int(GlobalValues::_Coins), 5000);
  // An attack that the panel has no slot for.
  manager().Attacks.resize(2);
  manager().OnAttackButton(0, 2);
  manager().BuyButtonAttack(0, 2);
  EXPECT_TRUE(LoggedError("OnAttackButton: no attack slot 2 (the panel has 2)"));
  EXPECT_TRUE(LoggedError("BuyButtonAttack: no attack slot 2 (the panel has 2)"));
  EXPECT_EQ(Int(OwnedKey(0, 2)), 0);
  EXPECT_EQ(Int(GlobalValues::_Coins), 5000);
}

}  // namespace
}  // namespace bf::test
