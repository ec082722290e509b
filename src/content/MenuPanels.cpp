/*
 * Builds the menu's panels as trees of kit widgets and stores the ones that change later in fields
 * of MainMenuManager and AnimalCutomization. Each panel comes from a free Build function; apart
 * from the shortfall message, that function makes a short-lived Panels, runs one of its builders
 * and lets it go. What stays behind is the widgets and the closures on their buttons, which hold
 * handles or copies and nothing that points back into Panels. Texts and pictures that depend on
 * the chosen animal are created empty here, so the fields have to be filled before they show
 * anything. The details stay visible once built, while the other panels end hidden and wait for
 * someone to activate them.
 */
#include "content/MenuPanels.h"

#include <algorithm>
#include <string>

#include "content/art/MenuIcons.h"
#include "core/SpecialAttackButton.h"
#include "core/AttackTimer.h"
#include "core/TriggerOver.h"
#include "menu/AnimalCutomization.h"
#include "menu/MainMenuManager.h"
#include "menu/SkinPicker.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/sdk/ConsentQuestion.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bf {

// Wraps a member function as a plain action for a button. The manager is kept as a Ref and tested
// at each press, not once when the panel is built, so a press with an empty handle does nothing.
std::function<void()> ManagerCall(MainMenuManager* manager, void (MainMenuManager::*f)()) {
  return [m = Ref<MainMenuManager>(manager), f] {
    if (m) (m.get()->*f)();
  };
}

namespace {

using namespace kit;
namespace c = kit::colors;
// A short name for ManagerCall, used below wherever a button needs nothing more than one handler
// of the manager.
constexpr auto Call = ManagerCall;

// The panels' builders share the scene, its manager and customisation, and the actions the scene wires.
struct Panels {
  // Held by reference, as are the actions below, so both must outlive the builder call. Nothing
  // that runs after the build may capture them; closures copy what they need first.
  const MenuPanelContext& menu;
  MainMenuManager* m;
  AnimalCutomization* custom;
  const MenuPanelActions& act;
  // Filled in by Customize and copied out to the caller afterwards. The other builders leave it
  // empty.
  CustomizeViews views;
  // Set by Skins for BuildSkinPanel to return. It comes last so that the brace lists creating a
  // Panels can leave it out and get null.
  GameObject* skinPanel = nullptr;

  // Makes a button with the manager passed as the source of the click feedback. A button that must
  // not have that calls MakeButton directly with null instead, as the attack shop's buy button
  // does. The action is taken by value, so passing a member of `act` leaves the button with its
  // own copy.
  Button* Btn(Transform* parent, std::string name, std::string caption, Vector2 at, Vector2 size, Vector2 pos, Color col,
              std::function<void()> action, int fontSize = 24) {
    return MakeButton(parent, std::move(name), std::move(caption), at, size, pos, col, m, std::move(action), fontSize);
  }

  // Builds the showroom's details box from top to bottom: name and level, two bars, four
  // attributes, the attack slots and their shop. It needs a manager, since nearly every widget
  // made here is stored in one of its fields, but it uses neither the actions nor the
  // customisation object.
  void Details(Transform* parent) {
    Image* box = Box(parent, "Details", kTopRight, {430, 630}, {-20, -76}, c::panel);
    Transform* d = box->transform();
    m->CharacterName = Label(d, "PlayerName", "", kTopLeft, {300, 40}, {20, -14}, 28, TextAnchor::MiddleLeft, c::accent, true);
    Label(d, "LevelLabel", "LEVEL", kTopRight, {80, 20}, {-20, -10}, 14, TextAnchor::MiddleRight, c::muted);
    m->CharacterLevel = Label(d, "Level", "", kTopRight, {80, 32}, {-20, -28}, 28, TextAnchor::MiddleRight, c::text, true);

    // Builds one captioned bar and stores its three changing parts through the references, so the
    // manager's own fields are set. `y` is the top of the caption row and the bar hangs 28 below
    // it: health at -60 has its bar at -88, experience at -120 has its bar at -148.
    auto statBar = [&](const char* name, const char* caption, float y, Color fill, Ref<Text>& value, Ref<Slider>& bar,
                       Ref<Text>& barText) {
      Label(d, std::string(name) + "Label", caption, kTopLeft, {200, 24}, {20, y}, 18, TextAnchor::MiddleLeft, c::muted);
      value = Label(d, std::string(name) + "Value", "", kTopRight, {160, 24}, {-20, y}, 18, TextAnchor::MiddleRight, c::text, true);
      bar = Bar(d, std::string(name) + "Bar", kTopLeft, {390, 22}, {20, y - 28}, fill);
      // A child of the bar, so the text is centred on the bar and moves with it.
      barText = Label(bar->transform(), "Caption", "", kCentre, {380, 20}, {0, 0}, 15, TextAnchor::MiddleCenter, c::text, true);
    };
    statBar("Health", "HEALTH", -60, c::health, m->CharacterHealth, m->SliderCharacterHealth,
            m->SliderTextCharacterHealth);
    statBar("XP", "EXPERIENCE", -120, c::experience, m->CharacterXP, m->SliderCharacterXP, m->SliderTextCharacterXP);

    // Pairs each cell's caption with the manager field that receives its value text. The loop
    // below runs to a fixed 4, so a new entry needs that bound changed too.
    struct Attr {
      const char* name;
      const char* caption;
      Ref<Text>* field;
    } attrs[] = {{"AttHealth", "Health", &m->CharacterAttHealth},
                 {"AttDamage", "Damage", &m->CharacterAttDamage},
                 {"AttDefence", "Defence", &m->CharacterAttDefence},
                 {"AttSpeed", "Speed", &m->CharacterAttMovtSpeed}};
    // Two columns, filled row by row: the remainder picks the column and the whole-number quotient
    // the row. For i = 3 that gives x = 20 + 200 = 220 and y = -188 - 44 = -232.
    for (int i = 0; i < 4; ++i) {
      const Vector2 pos{20.0f + (i % 2) * 200.0f, -188.0f - (i / 2) * 44.0f};
      Image* cell = Box(d, attrs[i].name, kTopLeft, {190, 38}, pos, c::panelLight);
      Label(cell->transform(), "Label", attrs[i].caption, kLeft, {110, 30}, {12, 0}, 17, TextAnchor::MiddleLeft, c::muted);
      *attrs[i].field = Label(cell->transform(), "Value", "", kRight, {80, 30}, {-12, 0}, 20, TextAnchor::MiddleRight,
                              c::text, true);
    }

    Label(d, "AttacksTitle", "SPECIAL ATTACKS", kTopLeft, {300, 26}, {20, -284}, 18, TextAnchor::MiddleLeft, c::muted, true);
    // One set of slots serves all the animals, so there are as many as the longest attack list:
    // lists of 3 and 5 make 5 slots. With no animals the count stays 0 and no slot is built.
    size_t slots = 0;
    for (const auto& a : menu.animals) slots = std::max(slots, a.CharacterAttack.size());
    for (size_t i = 0; i < slots; ++i) {
      // Three columns: slot 4 lands in column 1 of row 1, at x = 20 + 132 = 152 and y = -316 - 112
      // = -428. Two rows end 532 below the top of the box, just where the hint begins (630 - 76 -
      // 22), so six slots are what this spacing has room for.
      const Vector2 pos{20.0f + (i % 3) * 132.0f, -316.0f - static_cast<float>(i / 3) * 112.0f};
      GameObject* slot = Node(d, "Attack" + std::to_string(i), kTopLeft, {126, 104}, pos);
      // The selection frame is a full-size accent box with the background laid over it. The
      // background is 8 smaller each way, so a rim of 4 shows around it; building them in the
      // other order would cover the background.
      Image* highlight = Box(slot->transform(), "Selected", kCentre, {126, 104}, {0, 0}, c::accent);
      // The frame is decoration and must not take the press meant for the slot.
      highlight->raycastTarget = false;
      Image* bg = Box(slot->transform(), "Background", kCentre, {118, 96}, {0, 0}, c::panelLight);
      bg->raycastTarget = true;
      auto* sab = slot->AddComponent<SpecialAttackButton>();
      // No picture yet: which attack a slot stands for depends on the animal on show.
      sab->AttackImage = Icon(slot->transform(), "Icon", nullptr, kTop, {50, 50}, {0, -6});
      sab->AttackName = Label(slot->transform(), "Name", "", kBottom, {116, 22}, {0, 22}, 15, TextAnchor::MiddleCenter,
                              c::text, true);
      GameObject* dmg = Node(slot->transform(), "DamageRow", kBottom, {116, 20}, {0, 4});
      Label(dmg->transform(), "Caption", "DMG", kLeft, {50, 18}, {14, 0}, 13, TextAnchor::MiddleLeft, c::muted);
      sab->AttackDamage = Label(dmg->transform(), "Value", "", kRight, {50, 18}, {-14, 0}, 14, TextAnchor::MiddleRight,
                                c::text, true);
      Image* lock = Padlock(slot->transform(), "Padlock", kTopRight, {30, 30}, {-4, -4});
      sab->LockImage = lock->gameObject();
      sab->SelectedIcon = highlight->gameObject();
      // Slots start unselected. The handle stored just above is what turns the frame on later.
      highlight->gameObject()->SetActive(false);
      // A press selects the slot in the shop (the filter forwards it); the slot's button gives the press feedback.
      slot->AddComponent<Image>()->color = Color::clear();
      slot->AddComponent<Button>();
      // The slot's position in the row doubles as its attack number, which is why the slots are
      // built and stored in the same order.
      slot->AddComponent<AttackTimer>()->AttackIndex = static_cast<int>(i);
      // The slots show the attacks of the animal on show, so a selection is for that animal.
      slot->AddComponent<TriggerOver>()->onShopPress.AddPersistentListener([mr = Ref<MainMenuManager>(m)](int attack) {
        // currentIndex is read at the moment of the press. Capturing its value while building
        // would tie the slot to whichever animal was current then.
        if (mr) mr->OnAttackButton(mr->currentIndex, attack);
      });
      // Appended in loop order, so Attacks[i] is the slot whose AttackIndex is i. The list is not
      // cleared here; a second build for the same manager would add its slots after the first
      // ones.
      m->Attacks.push_back(slot);
    }

    Label(d, "ShopHint", "Tap an attack to see its price.", kBottomLeft, {390, 22}, {20, 76}, 15, TextAnchor::MiddleLeft,
          c::muted);
    Image* priceBox = Box(d, "PriceBox", kBottomLeft, {200, 52}, {20, 18}, c::panelLight);
    Icon(priceBox->transform(), "Coin", art::Coin(), kLeft, {34, 34}, {10, 0});
    m->AbilityPrice = Label(priceBox->transform(), "Price", "-", kRight, {140, 40}, {-14, 0}, 26, TextAnchor::MiddleRight,
                            c::accent, true);
    // The purchase plays its own click, so this button has no click listener of its own.
    Button* buy = MakeButton(d, "BuyButtonSpecialAttack", "BUY ATTACK", kBottomRight, {190, 52}, {-20, 18}, c::go, nullptr);
    m->BuyButtonSpecialAttack = buy->gameObject();
    // Hidden until an attack is there to be bought; the price box beside it stays and shows a
    // dash.
    buy->gameObject()->SetActive(false);
  }

  // The customisation panel's widgets: info and upgrade views on the right of the stand's camera.
  void Customize(Transform* screens) {
    // Fills the whole layer, with the visible box on the right only, so the left side stays free
    // for the stand. The method needs a customisation object, because it takes the addresses of
    // that object's fields.
    GameObject* panel = Fill(screens, "CustomizePanel");
    views.panel = panel;
    Transform* p = panel->transform();
    Btn(p, "Back", "BACK", kTopLeft, {150, 52}, {24, -76}, c::neutral, act.closeCustomize);
    Image* box = Box(p, "Panel", kTopRight, {600, 630}, {-20, -76}, c::panel);
    Transform* b = box->transform();
    Label(b, "Title", "CUSTOMISE", kTopLeft, {400, 44}, {24, -14}, 32, TextAnchor::MiddleLeft, c::accent, true);

    Label(b, "NameLabel", "YOUR NAME", kTopLeft, {300, 22}, {24, -66}, 16, TextAnchor::MiddleLeft, c::muted, true);
    custom->InputField_PlayerName = NameField(b, "InputField_PlayerName", kTopLeft, {400, 50}, {24, -92});
    Btn(b, "SaveName", "SAVE", kTopRight, {140, 50}, {-24, -92}, c::go, act.saveName);

    views.infoTab = Btn(b, "InfoTab", "STATS", kTopLeft, {270, 48}, {24, -164}, c::neutral, act.showInfo);
    views.upgradeTab = Btn(b, "UpgradeTab", "UPGRADES", kTopRight, {270, 48}, {-24, -164}, c::neutral, act.showUpgrade);

    // Both views occupy the same rectangle and are meant to be shown one at a time. The tabs only
    // run the actions handed in; the switching itself is done by whoever receives the returned
    // views.
    views.infoView = Node(b, "InfoView", kBottom, {560, 380}, {0, 24});
    views.upgradeView = Node(b, "UpgradeView", kBottom, {560, 380}, {0, 24});
    // One attribute as both views need it: the info text, the upgrade bar and value to store, and
    // the purchase to call. The pointers lead straight to the customisation object's fields, so
    // assigning through them sets those fields.
    struct Row {
      const char* name;
      const char* caption;
      Ref<Text>* info;
      Ref<Slider>* bar;
      Ref<Text>* value;
      void (AnimalCutomization::*buy)();
    } rows[] = {
        {"Health", "Health", &custom->HealthInfoValue, &custom->HealthSlider, &custom->CurrentHealthText,
         &AnimalCutomization::BuyHealth},
        {"Damage", "Damage", &custom->DamageInfoValue, &custom->DamageSlider, &custom->CurrentDamageText,
         &AnimalCutomization::BuyDamage},
        {"Defence", "Defence", &custom->DefenceInfoValue, &custom->DefenceSlider, &custom->CurrentDefenceText,
         &AnimalCutomization::BuyDefence},
        {"Movement", "Speed", &custom->MovementSpeedInfoValue, &custom->MovementSlider, &custom->CurrentMovementText,
         &AnimalCutomization::BuyMovementSpeed},
    };
    // Each pass builds the attribute's cell in both views at the same height, so a row does not
    // jump when the tab changes. Rows are 92 apart: the last starts at -286 and, being 80 tall,
    // ends at -366, inside the 380 of the view.
    for (int i = 0; i < 4; ++i) {
      const float y = -10.0f - i * 92.0f;
      Image* cell = Box(views.infoView->transform(), rows[i].name, kTop, {560, 80}, {0, y}, c::panelLight);
      Label(cell->transform(), "Label", rows[i].caption, kLeft, {300, 40}, {20, 0}, 26, TextAnchor::MiddleLeft, c::muted);
      *rows[i].info = Label(cell->transform(), "Value", "", kRight, {200, 44}, {-20, 0}, 32, TextAnchor::MiddleRight,
                            c::text, true);

      Image* up = Box(views.upgradeView->transform(), rows[i].name, kTop, {560, 80}, {0, y}, c::panelLight);
      Label(up->transform(), "Label", rows[i].caption, kTopLeft, {160, 30}, {16, -6}, 20, TextAnchor::MiddleLeft, c::muted);
      *rows[i].value = Label(up->transform(), "Value", "", kTopLeft, {110, 30}, {220, -6}, 20, TextAnchor::MiddleRight,
                             c::text, true);
      *rows[i].bar = Bar(up->transform(), "Bar", kBottomLeft, {314, 20}, {16, 14}, c::go);
      // Copied out because `rows` is gone once the panel is built, while the button's closure is
      // called long after. The closure then holds the member pointer by value.
      auto buy = rows[i].buy;
      Button* btn = Btn(up->transform(), "Buy", "", kRight, {190, 58}, {-12, 0}, c::go,
                        [cr = Ref<AnimalCutomization>(custom), buy] {
                          if (cr) (cr.get()->*buy)();
                        });
      // Step and price as the purchase applies them.
      const auto attribute = static_cast<AnimalCutomization::Attribute>(i);
      // The step and price are looked up by row number cast to Attribute, while the purchase comes
      // from the row's own pointer. The order of `rows` must therefore match the enum, or a button
      // would show one attribute's price and buy another. Both labels are written once, at build
      // time.
      Label(btn->transform(), "Step", AnimalCutomization::UpgradeStepText(attribute), kLeft, {60, 40},
            {14, 0}, 24, TextAnchor::MiddleLeft, c::text, true);
      Icon(btn->transform(), "Coin", art::Coin(), kRight, {28, 28}, {-84, 0});
      Label(btn->transform(), "Price", std::to_string(AnimalCutomization::UpgradePrice(attribute)), kRight, {70, 40},
            {-12, 0}, 22, TextAnchor::MiddleRight, c::text, true);
    }
    // The panel opens on the stats, because the upgrade view is hidden and the info view is left
    // active.
    views.upgradeView->SetActive(false);
    panel->SetActive(false);
  }

  // The text box shared by the customisation panel and the first-run question, so both accept
  // names of the same greatest length. The given name goes to the background object, which also
  // carries the InputField.
  Ref<InputField> NameField(Transform* parent, std::string name, Vector2 at, Vector2 size, Vector2 pos) {
    Image* bg = Box(parent, std::move(name), at, size, pos, {0.95f, 0.95f, 0.93f, 1});
    auto* field = bg->gameObject()->AddComponent<InputField>();
    field->characterLimit = AnimalCutomization::kNameLimit;
    // The text area is inset by 14 at each side and 4 above and below: a field of 400 by 50 gets a
    // text of 372 by 42. The placeholder uses the same rectangle, so the hint sits where the typed
    // text will appear.
    field->textComponent = Label(bg->transform(), "Text", "", kCentre, size - Vector2(28, 8), {0, 0}, 24,
                                 TextAnchor::MiddleLeft, {0.1f, 0.1f, 0.12f, 1});
    field->placeholder = Label(bg->transform(), "Placeholder", "Type a name", kCentre, size - Vector2(28, 8), {0, 0}, 24,
                               TextAnchor::MiddleLeft, {0.5f, 0.5f, 0.52f, 1});
    return field;
  }

  // Builds the skin picker: a grid of tiles registered with a SkinPicker, and below it the price,
  // the buy button and the confirm button. It sets skinPanel and the manager's own field to the
  // same object.
  void Skins(Transform* screens) {
    GameObject* panel = Node(screens, "WolfTexturePanel", kTopRight, {440, 630}, {-20, -76});
    // The showroom camera draws the left 64 % only while the picker is up: the rest of the screen is
    // the picker's backdrop, under the picker's own box.
    Box(panel->transform(), "Frame", kCentre, {0, 0}, {0, 0}, c::panel)->gameObject()->rectTransform()->Fill();
    ScreenBackdrop(panel->transform(), {0.07f, 0.09f, 0.11f, 1}, 0.64f);
    skinPanel = panel;
    m->WolfTexturePanel = panel;
    Transform* p = panel->transform();
    Label(p, "Title", "CHOOSE A SKIN", kTopLeft, {270, 44}, {24, -14}, 32, TextAnchor::MiddleLeft, c::accent, true);
    // The way out without a new choice: the saved skin stays.
    Btn(p, "Back", "BACK", kTopRight, {110, 44}, {-20, -14}, c::neutral, Call(m, &MainMenuManager::CloseSkinPicker), 20);
    Label(p, "Hint", "Tap a skin to try it on.", kTopLeft, {400, 26}, {24, -58}, 18, TextAnchor::MiddleLeft, c::muted);
    auto* picker = panel->AddComponent<SkinPicker>();
    // As with the attack slots, the tiles are shared and number as many as the animal with the
    // most skins has.
    size_t skins = 0;
    for (const auto& a : menu.animals) skins = std::max(skins, a.CharacterTextures.size());
    for (size_t i = 0; i < skins; ++i) {
      // Three columns again: tile 4 sits at x = 24 + 132 = 156 and y = -96 - 160 = -256.
      const Vector2 pos{24.0f + (i % 3) * 132.0f, -96.0f - static_cast<float>(i / 3) * 160.0f};
      const int index = static_cast<int>(i);
      // The button has no caption because its contents are the children added below. Its closure
      // carries the tile's number by value, and that number is the texture index given to
      // AnimalTextureApply.
      Button* tile = Btn(p, "Skin" + std::to_string(i), "", kTopLeft, {124, 150}, pos, c::panelLight,
                         [mr = Ref<MainMenuManager>(m), index] {
                           if (mr) mr->AnimalTextureApply(index);
                         });
      SkinPicker::Tile t;
      t.root = tile->gameObject();
      // The same layering as the attack slots, here with a rim of 5. Neither layer takes presses,
      // so they reach the tile's own button underneath.
      Image* sel = Box(tile->transform(), "Selected", kCentre, {124, 150}, {0, 0}, c::accent);
      sel->raycastTarget = false;
      Image* inner = Box(tile->transform(), "Inner", kCentre, {114, 140}, {0, 0}, c::panelLight);
      inner->raycastTarget = false;
      t.selected = sel->gameObject();
      t.swatch = Icon(tile->transform(), "Swatch", nullptr, kTop, {96, 96}, {0, -10});
      t.padlock = Padlock(tile->transform(), "Padlock", kTopRight, {32, 32}, {-6, -6})->gameObject();
      t.priceIcon = Icon(tile->transform(), "Diamond", art::Diamond(), kBottomLeft, {22, 22}, {14, 10})->gameObject();
      t.price = Label(tile->transform(), "Price", "", kBottomRight, {80, 26}, {-12, 8}, 18, TextAnchor::MiddleRight, c::text, true);
      // Pushed only once every part is set, since the tile is handed over as it stands at this
      // point. Its place in the list equals the index its button applies.
      picker->tiles.push_back(t);
    }
    Image* priceBox = Box(p, "PriceBox", kBottomLeft, {180, 52}, {24, 90}, c::panelLight);
    Icon(priceBox->transform(), "Diamond", art::Diamond(), kLeft, {34, 34}, {10, 0});
    m->texturePriceText = Label(priceBox->transform(), "Price", "0", kRight, {120, 40}, {-14, 0}, 26,
                                TextAnchor::MiddleRight, c::diamond, true);
    m->texturePurchaseButton = Btn(p, "Buy", "BUY SKIN", kBottomRight, {200, 52}, {-24, 90}, c::go, act.buySkin);
    // Without the diamonds the button is dimmed and does not click; a press on it says why.
    m->texturePurchaseButton->gameObject()->AddComponent<EventTrigger>()->On(EventTriggerType::PointerClick).AddListener(
        [mr = Ref<MainMenuManager>(m), b = Ref<Button>(m->texturePurchaseButton)](PointerEventData&) {
          // The click trigger hears the press whether or not the button is enabled, so this test
          // splits the two cases. An enabled button already runs buySkin from the same click, and
          // without the test OnTexturePurchase would run on top of it.
          if (mr && b && !b->interactable) mr->OnTexturePurchase();
        });
    m->createButton = Btn(p, "Confirm", "CONFIRM", kBottom, {392, 56}, {0, 20}, c::go, Call(m, &MainMenuManager::OnCreateButton));
    Label(p, "ConfirmHint", "Buy the skin, or tap one you own, to confirm.", kBottom, {400, 22}, {0, 152}, 15,
          TextAnchor::MiddleCenter, c::muted);
    panel->SetActive(false);
  }

  // Builds the name question, the privacy question, the exit question and the loading screen.
  // `box` is reused: each Modal call points it at the new panel's content, so a panel's widgets
  // must all be added before the next Modal call.
  void FirstRun(Transform* overlays) {
    Transform* box = nullptr;
    GameObject* name = Modal(overlays, "PlayerNamePanel", {560, 300}, &box);
    Label(box, "Title", "Welcome to Brakenfell", kTop, {520, 44}, {0, -20}, 32, TextAnchor::MiddleCenter, c::accent, true);
    Label(box, "Body", "What should the pack call you?", kTop, {520, 30}, {0, -70}, 20, TextAnchor::MiddleCenter, c::muted);
    m->PlayerName = NameField(box, "PlayerName", kTop, {460, 54}, {0, -116});
    Btn(box, "Confirm", "CONFIRM", kBottom, {240, 56}, {0, 22}, c::go, act.confirmName);
    name->SetActive(false);
    m->PlayerNamePanel = name;

    GameObject* consent = Modal(overlays, "PrivacyPolicyPanel", {620, 340}, &box);
    Label(box, "Title", "Privacy policy", kTop, {560, 44}, {0, -20}, 32, TextAnchor::MiddleCenter, c::accent, true);
    Text* body = Label(box, "Body",
                       "Brakenfell shows adverts and counts missions played. Do you accept our privacy policy?", kTop,
                       {540, 76}, {0, -70}, 20, TextAnchor::UpperCenter, c::text);
    body->resizeTextForBestFit = false;
    if (const std::string policy = menu.privacyPolicy; policy.starts_with("https://")) {
      // A press shows where the policy opens, so that it is seen to do something where no browser
      // comes up in front of the game (a desktop window in full screen, a device without one).
      Text* note = Label(box, "PolicyNote", "", kTop, {580, 26}, {0, -208}, 16, TextAnchor::MiddleCenter, c::muted);
      // The note repeats the whole address on one line, so its text may shrink, down to size 10,
      // to fit the width.
      note->resizeTextForBestFit = true;
      note->resizeTextMinSize = 10;
      // Built after the note although it stands above it, because its closure needs the note's
      // handle.
      Button* read = Btn(box, "ReadPolicy", "Read the privacy policy", kTop, {320, 44}, {0, -156}, c::neutral,
                         [policy, note = Ref<Text>(note)] {
                           Application::OpenURL(policy);
                           if (note) note->text = "Opened in your browser: " + policy;
                         }, 18);
      read->gameObject()->GetComponent<Image>()->color.a = 0.6f;
    }
    Btn(box, "Decline", "DECLINE", kBottomLeft, {240, 56}, {40, 22}, c::danger, Call(m, &MainMenuManager::DeclinePrivacyPolicy));
    Btn(box, "Accept", "ACCEPT", kBottomRight, {240, 56}, {-40, 22}, c::go, Call(m, &MainMenuManager::AcceptPrivacyPolicy));
    consent->AddComponent<ConsentQuestion>();  // no banner while the question is up
    consent->SetActive(false);
    m->PrivacyPolicyPanel = consent;

    GameObject* exit = Modal(overlays, "ExitPanel", {520, 240}, &box);
    Label(box, "Title", "Leave Brakenfell?", kTop, {480, 44}, {0, -30}, 32, TextAnchor::MiddleCenter, c::text, true);
    Btn(box, "No", "STAY", kBottomLeft, {200, 56}, {40, 26}, c::go, Call(m, &MainMenuManager::No));
    Btn(box, "Yes", "LEAVE", kBottomRight, {200, 56}, {-40, 26}, c::danger, Call(m, &MainMenuManager::OnYes));
    exit->SetActive(false);
    m->exitpanel = exit;

    // A full-screen layer and not a modal box. The backdrop goes in first so that the title and
    // bar lie over it.
    GameObject* loading = Fill(overlays, "LoadingScreen");
    ScreenBackdrop(loading->transform(), c::screen);
    Label(loading->transform(), "Title", "Loading the hunt...", kCentre, {700, 60}, {0, 40}, 40, TextAnchor::MiddleCenter,
          c::accent, true);
    m->LoadingSlider = Bar(loading->transform(), "LoadingSlider", kCentre, {600, 26}, {0, -30}, c::accent);
    loading->SetActive(false);
    m->LoadingScreen = loading;
  }
};

}  // namespace

// Needs no Panels, as it takes everything as arguments and stores nothing in the manager. The
// returned pointer is what the caller uses to show the message; hiding it again is the close
// button's work.
GameObject* BuildShortfallPanel(Transform* overlays, MainMenuManager* clicks, std::string name,
                                std::shared_ptr<Sprite> icon, std::string title, std::string body) {
  Transform* box = nullptr;
  GameObject* panel = Modal(overlays, std::move(name), {520, 270}, &box);
  Icon(box, "Icon", std::move(icon), kTop, {64, 64}, {0, -18});
  Label(box, "Title", std::move(title), kTop, {480, 44}, {0, -88}, 32, TextAnchor::MiddleCenter, c::text, true);
  Label(box, "Body", std::move(body), kTop, {480, 30}, {0, -132}, 19, TextAnchor::MiddleCenter, c::muted);
  // The panel closes itself through its own handle, so the caller wires nothing for it.
  MakeButton(box, "Close", "CLOSE", kBottom, {200, 54}, {0, 20}, c::neutral, clicks, [p = Ref<GameObject>(panel)] {
    if (p) p->SetActive(false);
  });
  panel->SetActive(false);
  return panel;
}

void BuildAnimalDetails(const MenuPanelContext& menu, Transform* parent) {
  // Details reads no actions, but Panels holds a reference to some, so an empty set is given a
  // name here and lasts until the build is done.
  const MenuPanelActions none;
  Panels{menu, menu.manager, menu.customization, none, {}}.Details(parent);
}

CustomizeViews BuildCustomizePanel(const MenuPanelContext& menu, Transform* screens, const MenuPanelActions& actions) {
  // Named, unlike in BuildAnimalDetails, because the views are read from it after the builder has
  // run.
  Panels p{menu, menu.manager, menu.customization, actions, {}};
  p.Customize(screens);
  return p.views;
}

GameObject* BuildSkinPanel(const MenuPanelContext& menu, Transform* screens, const MenuPanelActions& actions) {
  Panels p{menu, menu.manager, menu.customization, actions, {}};
  p.Skins(screens);
  return p.skinPanel;
}

// Returns nothing: all four panels are reached through the manager's fields, so the context must
// carry a manager.
void BuildFirstRunPanels(const MenuPanelContext& menu, Transform* overlays, const MenuPanelActions& actions) {
  Panels{menu, menu.manager, menu.customization, actions, {}}.FirstRun(overlays);
}

}  // namespace bf
