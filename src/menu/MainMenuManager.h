// The main menu's manager: the showroom (one animal at a time on a stand, browsed with next and
// previous, its details panel), the animal shop, the special-attack shop, the skin picker (MenuSkins.cpp), the
// first-run flow, the play sequence, the number counts (MenuCounts.cpp) and the menu's small
// utility handlers. The rest of the menu reaches it through `Instance`; which view is up is the
// screen flow's (MenuFlow).
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace bf {

class AudioSource;
class Button;
class CharacterManager;
class GameObject;
class InputField;
class Slider;
class Text;
class Transform;

class MainMenuManager : public Component {
 public:
  static inline Published<MainMenuManager> Instance;
  static inline bool menureward = false;

  Ref<Transform> CharacterSpawnPosition;
  int SpawnedCharacterIndex = 0;
  Ref<GameObject> SpawnedCharacterModel;
  Ref<GameObject> babyWolf;
  Ref<CharacterManager> _CharacterManager;
  int currentIndex = 0;
  Ref<GameObject> MyCamera;
  Ref<bf::AudioSource> AudioSource;
  Ref<bf::AudioSource> Music;
  Ref<GameObject> LoadingScreen;
  Ref<Slider> LoadingSlider;
  Ref<Text> TotalCoins;
  Ref<Button> createButton;
  Ref<Button> texturePurchaseButton;
  Ref<Text> texturePriceText;
  int currentTexture = 0;
  Ref<Text> CharacterName;
  Ref<Text> CharacterLevel;
  Ref<Text> CharacterHealth;
  Ref<Slider> SliderCharacterHealth;
  Ref<Text> SliderTextCharacterHealth;
  Ref<Text> CharacterXP;
  Ref<Slider> SliderCharacterXP;
  Ref<Text> SliderTextCharacterXP;
  Ref<Text> CharacterAttHealth;
  Ref<Text> CharacterAttDamage;
  Ref<Text> CharacterAttDefence;
  Ref<Text> CharacterAttMovtSpeed;
  std::vector<Ref<GameObject>> Attacks;
  Ref<GameObject> BuyButtonSpecialAttack;
  Ref<Text> AbilityPrice;
  Ref<GameObject> NoShopPanel;
  // The not-enough-diamonds panel: a skin's buy button pressed while its price cannot be paid.
  Ref<GameObject> NoDiamondPanel;
  std::vector<AudioClipPtr> audioClips;
  int score = 0;
  float SliderScore = 0;
  Ref<GameObject> PrivacyPolicyPanel;
  Ref<GameObject> PlayerNamePanel;
  Ref<InputField> PlayerName;
  Ref<GameObject> MainMenuPanels;
  Ref<GameObject> WolfTexturePanel;
  Ref<GameObject> AnimalPanel;
  Ref<GameObject> exitpanel;
  std::string subject;
  std::string body;

  // Release settings: the store page address and the store app's link, each followed by the
  // package identifier.
  std::string storePagePrefix = "https://play.google.com/store/apps/details?id=";
  std::string storeLinkPrefix = "market://details?id=";
  // Raised when play is pressed with no level to play (the current level is past the catalogue),
  // after the loading overlay has been hidden again; the level selection listens to show itself.
  Event<> onNoLevelToPlay;

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;

  // Showroom.
  void SpawnedCharacter();
  void ChangeChangePosition(int index);
  void ShowCharacterDeatil(int index);
  void NextCharacter();
  void PrevCharacter();
  void CallShowCharacterDetail();
  void UpdateBabyMat();

  // The animal shop (MenuAnimals.cpp): the animal on show is bought for its catalogue price in
  // coins, or chosen as the player's animal (the one the missions play, saved at once).
  void OnAnimalOffer();
  void BuyAnimal(int index);
  void ChooseAnimal(int index);

  // Special-attack shop.
  void OnAttackButton(int CharacterIndex, int attackIndex);
  void BuyButtonAttack(int CharacterIndex, int AttackIndex);
  void PlaySoundOnClick(int index);

  // Skins.
  void AnimalTextureApply(int TextureIndex);
  void TexturePurchaseButtonUpdate(int index);
  void OnTexturePurchase();
  void OnCreateButton();
  void SaveTexturesPurchase();
  void LoadTexturesPurchase();
  // The skin picker opens on the skin that is saved for the player's animal (so confirming at once
  // keeps it) and can be left without a choice: Back puts the saved skin back on the models.
  void OpenSkinPicker();
  void CloseSkinPicker();

  // Customisation panel.
  void LoadCustomizepanel();

  // Start-up and first run.
  Routine StartUp();
  void PrivacyPolicy();
  void AcceptPrivacyPolicy();
  void DeclinePrivacyPolicy();
  void PlayerPanelForFirstTime();
  void EnterPlayerName();
  void OnButtonConfirm();

  // Play.
  void OnPlay();
  Routine LoadingWait();

  // Counts.
  void StartCount(int start, int Target, Ref<Text> txt, float duration);
  void StartCountAdd(int start, int Target, Ref<Text> txt, float duration);
  void StartCountAddForSlider(float start, float Target, Ref<Slider> slider, float duration);
  Routine CountTo(int start, int target, Ref<Text> txt, float duration);
  Routine CountToAdd(int start, int target, Ref<Text> txt, float duration);
  Routine CountToSliderAdd(float start, float target, Ref<Slider> slider, float duration);

  // Rewards, links, exit and adverts.
  void MenuRewardCall();
  void MenuRewrdGranted();
  void RateUs();
  void MoreGames(const std::string& link);
  void OnAndroidTextSharingClick();
  Routine ShareAndroidText();
  void ShowExit();
  void No();
  void OnYes();
  void SHOWiNT();
  void ShowBanner();
  void ShowRectangel();
  void hideRect();
  void hide() {}
  void rect();

  // Shows the stored coin total in the top bar at once, ending a count that runs there: whatever
  // was bought while it ran, the bar ends on the balance.
  void ShowCoinTotal();

 private:
  Routine Count(int start, int target, Ref<Text> txt, float duration, bool adding);
  // Puts skin `k` of animal `animal` on a model's body material; false (with an error line) when
  // the animal, the skin or the model's body is missing.
  bool SkinModel(GameObject* model, int animal, int k, const char* operation);
  void ReplaceShowroomModel();
  // Forgets the attack slot selected for the animal that was on show: highlight, price, buy button.
  void ClearAttackSelection();
  // A mission may have raised an animal's stored level; the catalogue's copy follows it.
  void SyncStoredLevels();
  Coroutine coinCount_;  // the count running on TotalCoins, if any
  static constexpr float kLoadingSeconds = 7;  // the play sequence's 5 s and 2 s
  Routine FillLoadingSlider(float duration);
  bool texturesLoaded_ = false;  // the ownership keys have been read into the catalogue
  void SetFullViewport();
};

}  // namespace bf
