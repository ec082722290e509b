#include "menu/AnimalCutomization.h"

#include <algorithm>
#include <string>

#include "core/AnimalBody.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "menu/MainMenuManager.h"
#include "platform/ui/Slider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace bf {
namespace {

using Character = CharacterManager::Character;

struct UpgradeRow {
  const std::string* key;
  float cap;   // a purchase is allowed while the saved value is below this
  float step;
  float barMax;
  int price;   // coins
};

// Prices by what a step is worth in the hunt, as the autoplay bot measures it over the 30 levels
// (tools/upgrade-worth.py, docs/difficulty.md): a health step takes 15 % off the health the
// missions cost, a damage step 20 % off it and 9 % off their time, a defence step 8 % off the
// health, a speed step 2 % off the health and 4 % off the time; at about 4,000 coins for each
// whole of health or time saved, rounded.
const UpgradeRow& RowOf(int a) {
  static const UpgradeRow rows[] = {
      {&GlobalValues::_Health, 500, 20, 600, 600},
      {&GlobalValues::_Damage, 300, 20, 300, 1300},
      {&GlobalValues::_Defence, 200, 20, 200, 300},
      {&GlobalValues::_MovementSpeed, 60, 2, 100, 250},
  };
  return rows[std::clamp(a, 0, 3)];
}

// Returns a reference so that Buy can raise the catalogue's value in place. Any index other than
// 0, 1 or 2 gives the movement speed.
float& LiveValue(Character& c, int a) {
  switch (a) {
    case 0: return c.CharacterSkills.Health;
    case 1: return c.CharacterSkills.Damage;
    case 2: return c.CharacterSkills.Defence;
    default: return c.CharacterSkills.MovementSpeed;
  }
}

std::string Number(float v) { return fmt::format("{}", v); }

void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* w = t.get()) w->text = s;
}

// The player's animal, or null with an error line.
Character* PlayerAnimal(const char* operation, int* index) {
  // Without a manager, *index keeps the caller's value; otherwise it is written even when the
  // lookup then fails, so the error line can name it.
  MainMenuManager* m = AnimalCutomization::manager.get();
  if (!m) {
    Debug::LogErrorf("{}: there is no menu manager", operation);
    return nullptr;
  }
  *index = m->SpawnedCharacterIndex;
  CharacterManager* cm = m->_CharacterManager.get();
  Character* c = cm ? cm->CharacterAt(*index) : nullptr;
  if (!c)
    Debug::LogErrorf("{}: no animal at index {} (the catalogue has {})", operation, *index,
                     cm ? cm->Characters.size() : size_t{0});
  return c;
}

// False has two causes: a skin index out of range, which is logged, or a model without a body
// mesh, which is silent. AnimalTextureApply treats them differently.
bool Skin(GameObject* model, Character& c, int animal, int k, const char* operation) {
  if (k < 0 || k >= static_cast<int>(c.CharacterTextures.size())) {
    Debug::LogErrorf("{}: animal {} has no skin {} (it has {})", operation, animal, k, c.CharacterTextures.size());
    return false;
  }
  auto* body = model ? model->GetComponentInChildren<AnimalBody>(true) : nullptr;
  if (!body || !body->AnimalBodyMesh) return false;
  SkinnedMeshRenderer* renderer = body->AnimalBodyMesh.get();
  // Held while the renderer copies it: a material shared from another model may have no other owner left.
  const std::shared_ptr<Material> keep = renderer->drawnMaterialPtr();
  renderer->material()->mainTexture = c.CharacterTextures[static_cast<size_t>(k)].AnimalTexture.value;
  return true;
}

}  // namespace

void AnimalCutomization::Awake() {
  manager = MainMenuManager::Instance;
  Instance = this;
  // Longer names do not fit the panels that show them.
  if (InputField* f = InputField_PlayerName.get(); f && f->characterLimit == 0) f->characterLimit = kNameLimit;
}

void AnimalCutomization::SpawnCharacter() {
  int i = 0;
  Character* c = PlayerAnimal("SpawnCharacter", &i);
  if (!c) return;
  GameObject* model = c->CharacterModel.get();
  if (!model) {
    Debug::LogErrorf("SpawnCharacter: animal {} has no model", i);
    return;
  }
  // The previous reference is overwritten, not destroyed, so DestroyPanelModel has to run between
  // two calls.
  InitCharacterOnCustomizePanel = Instantiate(model, CharacterSpawnPoint.get());
  const int k = PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterTextureIndex, i));
  Skin(InitCharacterOnCustomizePanel.get(), *c, i, k, "SpawnCharacter");
}

void AnimalCutomization::LoadInfoPanelData() {
  // An animal without a model only loses its preview; the values below are still filled in.
  SpawnCharacter();
  int i = 0;
  Character* c = PlayerAnimal("LoadInfoPanelData", &i);
  if (!c) return;
  if (InputField* f = InputField_PlayerName.get()) f->SetText(GlobalValues::PlayerName.get());
  SetText(HealthInfoValue, Number(c->CharacterSkills.Health));
  SetText(DamageInfoValue, Number(c->CharacterSkills.Damage));
  SetText(DefenceInfoValue, Number(c->CharacterSkills.Defence));
  SetText(MovementSpeedInfoValue, Number(c->CharacterSkills.MovementSpeed));
}

void AnimalCutomization::EnterPlayerName() {
  if (InputField* f = InputField_PlayerName.get()) GlobalValues::PlayerName = f->text();
}

void AnimalCutomization::DestroyPanelModel() {
  if (GameObject* g = InitCharacterOnCustomizePanel.get()) Destroy(g);
}

void AnimalCutomization::LoadCustomzationPanel() {
  int i = 0;
  Character* c = PlayerAnimal("LoadCustomzationPanel", &i);
  if (!c) return;
  const std::pair<Ref<Slider>, Ref<Text>> views[] = {
      {HealthSlider, CurrentHealthText}, {DamageSlider, CurrentDamageText},
      {DefenceSlider, CurrentDefenceText}, {MovementSlider, CurrentMovementText}};
  for (int a = 0; a < 4; ++a) {
    const float live = LiveValue(*c, a);
    if (Slider* s = views[a].first.get()) {
      // The maximum goes first, because a slider clamps its value to the range it has at that
      // moment.
      s->SetMaxValue(RowOf(a).barMax);
      s->SetValue(live);
    }
    SetText(views[a].second, Number(live));
  }
}

void AnimalCutomization::Buy(Attribute attribute) {
  const int a = static_cast<int>(attribute);
  int i = 0;
  Character* c = PlayerAnimal("Buy", &i);
  if (!c) return;
  const UpgradeRow& row = RowOf(a);
  const std::string key = IndexedKey(*row.key, i);
  const float saved = PlayerPrefs::GetFloat(key);
  if (!(saved < row.cap)) return;
  MainMenuManager* m = manager.get();
  if (GlobalValues::Coins < row.price) {
    if (m && m->NoShopPanel) m->NoShopPanel->SetActive(true);
    return;
  }
  PreferenceStore::Batch save;  // the price and the new value together
  GlobalValues::Coins -= row.price;
  // At once, and over a coin count that may still be running from an attack bought just before.
  if (m) m->ShowCoinTotal();
  PlayerPrefs::SetFloat(key, saved + row.step);
  float& live = LiveValue(*c, a);
  live += row.step;
  const std::pair<Ref<Slider>, Ref<Text>> views[] = {
      {HealthSlider, CurrentHealthText}, {DamageSlider, CurrentDamageText},
      {DefenceSlider, CurrentDefenceText}, {MovementSlider, CurrentMovementText}};
  if (Slider* s = views[a].first.get()) s->SetValue(live);
  SetText(views[a].second, Number(live));
  // The info view shows the same attribute: it must not keep the value from before the purchase.
  const Ref<Text> info[] = {HealthInfoValue, DamageInfoValue, DefenceInfoValue, MovementSpeedInfoValue};
  SetText(info[a], Number(live));
}

int AnimalCutomization::UpgradePrice(Attribute a) { return RowOf(static_cast<int>(a)).price; }
float AnimalCutomization::UpgradeStep(Attribute a) { return RowOf(static_cast<int>(a)).step; }
std::string AnimalCutomization::UpgradeStepText(Attribute a) { return "+" + Number(UpgradeStep(a)); }
float AnimalCutomization::UpgradeCap(Attribute a) { return RowOf(static_cast<int>(a)).cap; }
const std::string& AnimalCutomization::UpgradeKey(Attribute a) { return *RowOf(static_cast<int>(a)).key; }

void AnimalCutomization::BuyHealth() { Buy(Attribute::Health); }
void AnimalCutomization::BuyDamage() { Buy(Attribute::Damage); }
void AnimalCutomization::BuyDefence() { Buy(Attribute::Defence); }
void AnimalCutomization::BuyMovementSpeed() { Buy(Attribute::MovementSpeed); }

void AnimalCutomization::AnimalTextureApply(int TextureIndex) {
  int i = 0;
  Character* c = PlayerAnimal("AnimalTextureApply", &i);
  if (!c) return;
  // A missing preview does not stop the change: the menu's model is still painted and the choice
  // stored. Only an index outside the animal's skins ends it here, before a bad value can be
  // saved.
  if (!Skin(InitCharacterOnCustomizePanel.get(), *c, i, TextureIndex, "AnimalTextureApply") &&
      (TextureIndex < 0 || TextureIndex >= static_cast<int>(c->CharacterTextures.size())))
    return;
  if (MainMenuManager* m = manager.get()) Skin(m->SpawnedCharacterModel.get(), *c, i, TextureIndex, "AnimalTextureApply");
  // Stored per animal; SpawnCharacter reads this key to dress the next preview.
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterTextureIndex, i), TextureIndex);
}

}  // namespace bf
