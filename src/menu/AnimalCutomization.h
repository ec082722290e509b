// The customisation panel of the player's animal: a second copy of it in its saved skin, its four
// attributes as values (info view) and as bars (upgrade view), the player's name, and upgrades
// bought with coins, each one step up to a cap at a price of its own. Upgrades are saved per animal
// at once.
#pragma once

#include <string>

#include "platform/engine/Component.h"

namespace bf {

class GameObject;
class InputField;
class MainMenuManager;
class Slider;
class Text;
class Transform;

class AnimalCutomization : public Component {
 public:
  static inline Published<MainMenuManager> manager;
  static inline Published<AnimalCutomization> Instance;

  // Longest name the field takes, in characters (code points).
  static constexpr int kNameLimit = 24;

  Ref<Text> HealthInfoValue;
  Ref<Text> DamageInfoValue;
  Ref<Text> DefenceInfoValue;
  Ref<Text> MovementSpeedInfoValue;
  Ref<InputField> InputField_PlayerName;
  Ref<Transform> CharacterSpawnPoint;
  Ref<GameObject> InitCharacterOnCustomizePanel;
  Ref<Slider> HealthSlider;
  Ref<Text> CurrentHealthText;
  Ref<Slider> DamageSlider;
  Ref<Text> CurrentDamageText;
  Ref<Slider> DefenceSlider;
  Ref<Text> CurrentDefenceText;
  Ref<Slider> MovementSlider;
  Ref<Text> CurrentMovementText;

  void Awake() override;

  void SpawnCharacter();
  void LoadInfoPanelData();
  void EnterPlayerName();
  void DestroyPanelModel();
  void LoadCustomzationPanel();
  void BuyHealth();
  void BuyDamage();
  void BuyDefence();
  void BuyMovementSpeed();
  void AnimalTextureApply(int TextureIndex);

  // One purchase of an attribute: its price in coins, what it adds, the saved value below which
  // it may be bought, and the key prefix of the saved value (followed by the animal's index).
  enum class Attribute { Health, Damage, Defence, MovementSpeed };
  static int UpgradePrice(Attribute a);
  static float UpgradeStep(Attribute a);
  static std::string UpgradeStepText(Attribute a);  // "+20"
  static float UpgradeCap(Attribute a);
  static const std::string& UpgradeKey(Attribute a);

 private:
  void Buy(Attribute a);
};

}  // namespace bf
