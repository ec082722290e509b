/*
 * Runs the menu scene from launch to the loading of a mission. Awake publishes the instance and
 * hooks up the advert reward; Start asks for consent and starts the StartUp coroutine, which
 * spawns the player's animal and then loads the skin ownership. Two indices steer the showroom:
 * currentIndex is the animal on show and SpawnedCharacterIndex the player's own, and browsing
 * moves only the first. Details, prices and skins come from the CharacterManager catalogue, while
 * purchases and first-run flags are stored through PlayerPrefs and GlobalValues.
 */
#include "menu/MainMenuManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/AdMobManager.h"
#include "camera/MyCamera.h"
#include "core/AnimalBody.h"
#include "core/Assigner.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "core/SpecialAttackButton.h"
#include "levels/LevelManager.h"
#include "menu/AnimalCutomization.h"
#include "menu/MenuParts.h"
#include "platform/ui/Slider.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/sdk/AndroidBridge.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "shell/Setting.h"

namespace bf {

using namespace menuparts;

void MainMenuManager::Awake() {
  Instance = this;
  // Read once here: the later methods use this stored reference and not the static instance, so
  // the catalogue has to be published before this point.
  _CharacterManager = CharacterManager::Instance;
  // The ad manager pays the menu's reward through this seam, so that it does not depend on the menu.
  // Without a menu in the scene the empty Instance throws: nothing was paid and the manager keeps
  // the reward pending, rather than the player losing it.
  AdMobManager::Menu = {&menureward, [] { Instance->MenuRewrdGranted(); }};
}

void MainMenuManager::Start() {
  // Consent is asked at every launch: the splash clears it.
  PrivacyPolicy();
  // The start-up does not wait for the consent answer. It goes on behind the panel, and
  // PlayerPanelForFirstTime holds the name panel back until the player has accepted.
  StartCoroutine(StartUp());
}

void MainMenuManager::OnApplicationQuit() {
  // Before the start-up has loaded the ownership keys the catalogue holds only the designed values;
  // saving those would take back every skin the player bought (a quit while consent is asked).
  if (!texturesLoaded_) return;
  SaveTexturesPurchase();
}

// --- showroom ---

bool MainMenuManager::SkinModel(GameObject* model, int animal, int k, const char* operation) {
  // The animal, the skin, the model and its body are all checked before anything is written, so a
  // false result means the model still looks as it did.
  Character* c = AnimalAt(_CharacterManager, animal, operation);
  if (!c) return false;
  CharacterManager::CharacterTexture* skin = SkinOf(*c, animal, k, operation);
  if (!skin || !model) return false;
  auto* animalBody = model->GetComponentInChildren<AnimalBody>(true);
  if (!animalBody || !animalBody->AnimalBodyMesh) {
    Debug::LogErrorf("{}: the model '{}' has no body to skin", operation, model->name());
    return false;
  }
  SkinnedMeshRenderer* bodyMesh = animalBody->AnimalBodyMesh.get();
  // Held while the renderer copies it: a material shared from another model may have no other owner left.
  const std::shared_ptr<Material> keep = bodyMesh->drawnMaterialPtr();
  // Writing through material() gives this renderer a copy of its own, so the new texture does not
  // spread to other models that share the material.
  bodyMesh->material()->mainTexture = skin->AnimalTexture.value;
  return true;
}

void MainMenuManager::SpawnedCharacter() {
  if (_CharacterManager) {
    const int selected = _CharacterManager->FirstSelectedIndex();
    // Both indices move together here, so the showroom opens on the player's own animal. A
    // negative result means that none is selected, and the indices keep their values.
    if (selected >= 0) SpawnedCharacterIndex = currentIndex = selected;
  }
  Character* c = AnimalAt(_CharacterManager, SpawnedCharacterIndex, "SpawnedCharacter");
  if (!c) return;
  if (GameObject* model = c->CharacterModel.get()) {
    SpawnedCharacterModel = Instantiate(model, CharacterSpawnPosition.get());
    const int k = PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterTextureIndex, SpawnedCharacterIndex));
    // A saved skin the animal does not have leaves the model in its own material.
    SkinModel(SpawnedCharacterModel.get(), SpawnedCharacterIndex, k, "SpawnedCharacter");
  } else {
    Debug::LogErrorf("SpawnedCharacter: animal {} has no model", SpawnedCharacterIndex);
  }
  ChangeChangePosition(SpawnedCharacterIndex);
  ShowCharacterDeatil(SpawnedCharacterIndex);
}

void MainMenuManager::ChangeChangePosition(int index) {
  Character* c = AnimalAt(_CharacterManager, index, "ChangeChangePosition");
  if (!c || !MyCamera) return;
  // The bf:: prefix is needed: inside this class the plain name MyCamera means the member that
  // holds the camera object, not the component type.
  if (auto* cam = MyCamera->GetComponent<bf::MyCamera>()) cam->Rotation.DistanceMinMax = c->CameraFar;
}

void MainMenuManager::ShowCharacterDeatil(int index) {
  Character* c = AnimalAt(_CharacterManager, index, "ShowCharacterDeatil");
  if (!c) return;
  const CharacterManager::CharacterAttribute& s = c->CharacterSkills;
  // Read once, so that the bar's maximum and the text beside it use the same number.
  const int required = GlobalValues::RequiredXP;
  SetText(CharacterName, GlobalValues::PlayerName.get());
  SetText(CharacterLevel, std::to_string(c->CharacterLevel));
  SetText(CharacterHealth, Number(s.Health));
  // The scale is fixed at 600 here and in the text below, so the two must be changed together. A
  // health of 150 fills a quarter of the bar.
  SetBar(SliderCharacterHealth, 600, s.Health);
  SetText(SliderTextCharacterHealth, Number(s.Health) + "/600");
  SetText(CharacterXP, Number(c->CurrentCharacterXP));
  SetBar(SliderCharacterXP, static_cast<float>(required), c->CurrentCharacterXP);
  SetText(SliderTextCharacterXP, Number(c->CurrentCharacterXP) + "/" + std::to_string(required));
  SetText(CharacterAttHealth, Number(s.Health));
  SetText(CharacterAttDamage, Number(s.Damage));
  SetText(CharacterAttDefence, Number(s.Defence));
  SetText(CharacterAttMovtSpeed, Number(s.MovementSpeed));
  // Slots past the animal's attacks would go on showing the attacks of an animal shown before.
  for (size_t i = c->CharacterAttack.size(); i < Attacks.size(); ++i) Show(Attacks[i], false);
  for (int i = 0; i < static_cast<int>(c->CharacterAttack.size()); ++i) {
    // With five attacks and four slots, the first four are filled and the fifth is reported here.
    // Returning before the slot is read keeps the index inside Attacks.
    if (i >= static_cast<int>(Attacks.size())) {
      Debug::LogErrorf("ShowCharacterDeatil: animal {} has {} attacks but the panel has {} slots", index,
                       c->CharacterAttack.size(), Attacks.size());
      return;
    }
    GameObject* slotObject = Attacks[static_cast<size_t>(i)].get();
    if (slotObject && !slotObject->activeSelf()) slotObject->SetActive(true);
    auto* slot = slotObject ? slotObject->GetComponent<SpecialAttackButton>() : nullptr;
    if (!slot) continue;
    const CharacterManager::CharacterSpecailAttack& a = c->CharacterAttack[static_cast<size_t>(i)];
    if (Image* img = slot->AttackImage.get()) img->sprite = a.AttackImage.value;
    SetText(slot->AttackName, a.Name);
    SetText(slot->AttackDamage, std::to_string(a.Damage));
    // An attack that is not owned gets only its lock here. The buy button comes up in
    // OnAttackButton, once a slot is pressed, because it needs one particular attack to sell.
    if (AttackOwned(index, i)) {
      Show(slot->LockImage, false);
      Show(BuyButtonSpecialAttack, false);
    } else {
      Show(slot->LockImage, true);
    }
  }
}

void MainMenuManager::ClearAttackSelection() {
  for (const Ref<GameObject>& g : Attacks)
    if (auto* slot = g ? g->GetComponent<SpecialAttackButton>() : nullptr) Show(slot->SelectedIcon, false);
  SetText(AbilityPrice, "-");
  Show(BuyButtonSpecialAttack, false);
  // The old listener carries the animal and attack index of the earlier selection, so it has to go
  // together with the highlight and the price.
  if (auto* buy = BuyButtonSpecialAttack ? BuyButtonSpecialAttack->GetComponent<Button>() : nullptr)
    buy->onClick.RemoveAllListeners();
}

// Shared last step of NextCharacter and PrevCharacter, which have already brought currentIndex
// into the catalogue's range. The old model is dropped before the new one is made, and the cub
// comes last because UpdateBabyMat reads its shape and material from the new model.
void MainMenuManager::ReplaceShowroomModel() {
  // The shop sells only what it shows: a slot selected on the animal before is no offer for this one.
  ClearAttackSelection();
  if (GameObject* old = SpawnedCharacterModel.get()) Destroy(old);
  SpawnedCharacterModel = nullptr;
  Character* c = AnimalAt(_CharacterManager, currentIndex, "NextCharacter");
  if (!c) return;
  // A browsed animal wears its template's own material: no saved skin is applied here.
  if (GameObject* model = c->CharacterModel.get()) SpawnedCharacterModel = Instantiate(model, CharacterSpawnPosition.get());
  // Stepping onto an unlocked animal makes it the selected one, in memory only: the mission plays
  // it. The showroom's offer button makes it the player's animal for good (ChooseAnimal).
  if (!c->IsLock) {
    // Every flag is cleared before one is set, so at most one animal is selected. Stepping onto a
    // locked animal skips this and leaves the earlier selection in force.
    for (Character& other : _CharacterManager->Characters) other.IsSelected = false;
    c->IsSelected = true;
  }
  ShowCharacterDeatil(currentIndex);
  ChangeChangePosition(currentIndex);
  // The cub stands beside the animal on show as its young.
  UpdateBabyMat();
}

void MainMenuManager::NextCharacter() {
  const int n = CatalogueSize(_CharacterManager);
  if (n == 0) {
    Debug::LogError("NextCharacter: the animal catalogue is empty");
    return;
  }
  ++currentIndex;
  // With four animals, index 3 steps to 4 and wraps to 0. The test for a negative value also
  // brings a stray index back to the first animal.
  if (currentIndex >= n || currentIndex < 0) currentIndex = 0;
  ReplaceShowroomModel();
}

void MainMenuManager::PrevCharacter() {
  const int n = CatalogueSize(_CharacterManager);
  if (n == 0) {
    Debug::LogError("PrevCharacter: the animal catalogue is empty");
    return;
  }
  --currentIndex;
  // With four animals, index 0 steps to -1 and wraps to 3. An index past the end also lands on the
  // last animal.
  if (currentIndex < 0 || currentIndex >= n) currentIndex = n - 1;
  ReplaceShowroomModel();
}

// Describes the player's own animal, whichever one is being browsed.
void MainMenuManager::CallShowCharacterDetail() { ShowCharacterDeatil(SpawnedCharacterIndex); }

void MainMenuManager::UpdateBabyMat() {
  auto* cub = babyWolf ? babyWolf->GetComponent<Assigner>() : nullptr;
  auto* shown = SpawnedCharacterModel ? SpawnedCharacterModel->GetComponentInChildren<AnimalBody>(true) : nullptr;
  // Without a cub that has an Assigner, or without a body on the model on show, the cub keeps its
  // present look.
  if (!cub || !shown) return;
  // The cub is the young of the animal on show: its shape, then its material.
  auto* cubBody = babyWolf->GetComponentInChildren<AnimalBody>(true);
  // Every link is tested before the mesh is shared. If one is missing the cub keeps its own shape,
  // and the material step below still runs.
  if (cubBody && cubBody->AnimalBodyMesh && shown->AnimalBodyMesh && shown->AnimalBodyMesh->sharedMesh)
    cubBody->AnimalBodyMesh->sharedMesh = shown->AnimalBodyMesh->sharedMesh;
  cub->UpdateBaby(shown->AnimalBodyMesh.get());
}

// --- special-attack shop ---

void MainMenuManager::PlaySoundOnClick(int index) {
  // Tested before the index, so with the sound off even a wrong index passes without an error
  // line.
  if (GlobalValues::Sound != 1) return;
  if (index < 0 || index >= static_cast<int>(audioClips.size())) {
    Debug::LogErrorf("PlaySoundOnClick: no click sound {} (there are {})", index, audioClips.size());
    return;
  }
  if (bf::AudioSource* source = AudioSource.get()) {
    source->clip = audioClips[static_cast<size_t>(index)];
    source->Play();
  }
}

void MainMenuManager::OnAttackButton(int CharacterIndex, int attackIndex) {
  PlaySoundOnClick(0);
  Debug::Logf("This is OnAttack Button Character Index {} AttackIndex {}", CharacterIndex, attackIndex);
  Character* c = AnimalAt(_CharacterManager, CharacterIndex, "OnAttackButton");
  if (!c) return;
  CharacterManager::CharacterSpecailAttack* attack = AttackOf(*c, CharacterIndex, attackIndex, "OnAttackButton");
  if (!attack) return;
  // The animal's attack list and the panel can differ in length: attack index 4 exists for an
  // animal with five attacks, but a panel of four slots has no place for it. This check protects
  // the access to Attacks below.
  if (attackIndex >= static_cast<int>(Attacks.size())) {
    Debug::LogErrorf("OnAttackButton: no attack slot {} (the panel has {})", attackIndex, Attacks.size());
    return;
  }
  // The highlight is taken off every slot first, so that only the pressed one carries it
  // afterwards.
  for (const Ref<GameObject>& g : Attacks)
    if (auto* slot = g ? g->GetComponent<SpecialAttackButton>() : nullptr) Show(slot->SelectedIcon, false);
  auto* slot = Attacks[static_cast<size_t>(attackIndex)] ? Attacks[static_cast<size_t>(attackIndex)]->GetComponent<SpecialAttackButton>()
                                                        : nullptr;
  if (slot) Show(slot->SelectedIcon, true);
  SetText(AbilityPrice, std::to_string(attack->price));
  const bool owned = AttackOwned(CharacterIndex, attackIndex);
  if (slot) Show(slot->LockImage, !owned);
  Show(BuyButtonSpecialAttack, !owned);
  if (auto* buy = BuyButtonSpecialAttack ? BuyButtonSpecialAttack->GetComponent<Button>() : nullptr) {
    // Without this, each slot pressed would add one more listener, and a single press of the buy
    // button would run a purchase for all of them.
    buy->onClick.RemoveAllListeners();
    buy->onClick.AddListener(this, [this, CharacterIndex, attackIndex] { BuyButtonAttack(CharacterIndex, attackIndex); });
  }
}

void MainMenuManager::BuyButtonAttack(int CharacterIndex, int AttackIndex) {
  PlaySoundOnClick(0);
  Character* c = AnimalAt(_CharacterManager, CharacterIndex, "BuyButtonAttack");
  if (!c) return;
  CharacterManager::CharacterSpecailAttack* attack = AttackOf(*c, CharacterIndex, AttackIndex, "BuyButtonAttack");
  if (!attack) return;
  if (AttackIndex >= static_cast<int>(Attacks.size())) {
    Debug::LogErrorf("BuyButtonAttack: no attack slot {} (the panel has {})", AttackIndex, Attacks.size());
    return;
  }
  // The indices were fixed when the slot was pressed. Comparing them with the animal now on show
  // keeps a purchase from going to an animal the player is not looking at.
  if (CharacterIndex != currentIndex) {
    Debug::LogErrorf("BuyButtonAttack: animal {} is not on show (animal {} is); nothing is sold", CharacterIndex,
                     currentIndex);
    return;
  }
  const int coins = GlobalValues::Coins;
  const int price = attack->price;
  // An exact amount is enough: 300 coins buy an attack priced at 300 and leave 0. With fewer, the
  // panel opens and neither the coins nor the ownership change.
  if (coins < price) {
    Show(NoShopPanel, true);
    return;
  }
  const int total = coins - price;
  PreferenceStore::Batch save;  // the price and the ownership together
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_CharacterSpecialAttack, CharacterIndex, AttackIndex), 1);
  // Only the display runs down, from the old total to the new one over a second. The stored
  // balance is set on the next line and does not wait for it.
  StartCount(coins, total, TotalCoins, 1.0f);
  GlobalValues::Coins = total;
  if (GameObject* g = Attacks[static_cast<size_t>(AttackIndex)].get())
    if (auto* slot = g->GetComponent<SpecialAttackButton>()) Show(slot->LockImage, false);
  Show(BuyButtonSpecialAttack, false);
}


void MainMenuManager::LoadCustomizepanel() {
  // Does nothing while no customisation panel is published.
  if (AnimalCutomization* panel = AnimalCutomization::Instance.get()) panel->LoadInfoPanelData();
}

// --- start-up and first run ---

Routine MainMenuManager::StartUp() {
  // A banner view the ad manager already holds is kept and not requested again.
  if (AdMobManager* ads = AdMobManager::Instance.get(); ads && !ads->bannerView3) ads->LoadAdMobAddaptiveBasnner();
  co_await WaitForSeconds(0.5f);
  // Looked up again after the wait, because the manager found before the coroutine was suspended
  // may be gone by now.
  if (AdMobManager* ads = AdMobManager::Instance.get()) {
    ads->LoadAdMobRectangle();
    ads->ShowAdMobAddaptiveBanner();
    ads->RequestInterstitial();
    ads->RequestRewardBasedVideo();
    ads->InitOrlinAd();
  }
  Debug::Log(std::to_string(static_cast<int>(GlobalValues::CurrentLevel)));
  // The order matters from here on. The stored levels go into the catalogue before
  // SpawnedCharacter writes the details panel, and the model has to exist before
  // PlayerPanelForFirstTime puts the saved skin on it.
  SyncStoredLevels();
  SpawnedCharacter();
  PlayerPanelForFirstTime();
  LoadTexturesPurchase();
  // This first cub update is put off by a quarter of a second; browsing calls the same method
  // directly.
  Invoke(&MainMenuManager::UpdateBabyMat, 0.25f);
  if (Button* b = createButton.get()) b->interactable = true;
  if (GameObject* g = ObjectOf(texturePurchaseButton)) g->SetActive(false);
}

void MainMenuManager::SyncStoredLevels() {
  if (!_CharacterManager) return;
  std::vector<Character>& animals = _CharacterManager->Characters;
  for (size_t i = 0; i < animals.size(); ++i) {
    const std::string key = IndexedKey(GlobalValues::_PlayerLevel, static_cast<int>(i));
    // An animal without a stored level keeps the catalogue's designed one, which an unconditional
    // read would overwrite with the default value.
    if (PlayerPrefs::HasKey(key)) animals[i].CharacterLevel = PlayerPrefs::GetInt(key);
  }
}

void MainMenuManager::SetFullViewport() {
  // The rectangle is in fractions of the screen, so 0, 0, 1, 1 covers all of it.
  if (auto* cam = MyCamera ? MyCamera->GetComponent<Camera>() : nullptr) cam->rect = Rect{0, 0, 1, 1};
}

void MainMenuManager::PrivacyPolicy() {
  if (GlobalValues::PrivacyPolicyAcceptance == 0) Show(PrivacyPolicyPanel, true);
}

void MainMenuManager::AcceptPrivacyPolicy() {
  GlobalValues::PrivacyPolicyAcceptance = 1;
  // The panel is hidden before the next call, because PlayerPanelForFirstTime returns early while
  // it is still active. The call is needed when StartUp has already passed that step; if StartUp
  // has not yet spawned a model, SkinModel finds none and returns false.
  Show(PrivacyPolicyPanel, false);
  PlayerPanelForFirstTime();
}

// Nothing is stored on refusal, so the acceptance flag stays as it was.
void MainMenuManager::DeclinePrivacyPolicy() { Application::Quit(); }

void MainMenuManager::PlayerPanelForFirstTime() {
  // The value stays 0 until OnButtonConfirm sets it to 1. Until then each pass ends at the name
  // panel, or at once under the consent panel; afterwards it goes on to the menu.
  if (GlobalValues::PlayerPanel == 0) {
    // Not under the consent question: accepting it comes back here.
    if (PrivacyPolicyPanel && PrivacyPolicyPanel->activeSelf()) return;
    Show(PlayerNamePanel, true);
    return;
  }
  SetFullViewport();
  Show(MainMenuPanels, true);
  Show(AnimalPanel, true);
  const int k = PlayerPrefs::GetInt(IndexedKey(GlobalValues::_CharacterTextureIndex, SpawnedCharacterIndex));
  SkinModel(SpawnedCharacterModel.get(), SpawnedCharacterIndex, k, "PlayerPanelForFirstTime");
}

void MainMenuManager::EnterPlayerName() {
  // Stores the text as it stands, an empty one included. The details panel picks it up the next
  // time ShowCharacterDeatil runs.
  if (InputField* f = PlayerName.get()) GlobalValues::PlayerName = f->text();
}

void MainMenuManager::OnButtonConfirm() {
  // While this flag is 0, confirming also ends the first run: PlayerPanel becomes 1, so the next
  // pass through PlayerPanelForFirstTime skips the name panel. The menu panels come up in either
  // case.
  if (GlobalValues::WolfTexturePanelFirstTime == 0) {
    GlobalValues::PlayerPanel = 1;
    Show(PlayerNamePanel, false);
  }
  Show(MainMenuPanels, true);
  Show(AnimalPanel, true);
  SetFullViewport();
}

// --- play ---

void MainMenuManager::OnPlay() {
  Show(LoadingScreen, true);
  // Two coroutines run side by side: LoadingWait decides when the scene loads, and the slider's
  // only draws progress. Play therefore works without a slider.
  StartCoroutine(LoadingWait());
  if (LoadingSlider) StartCoroutine(FillLoadingSlider(kLoadingSeconds));
}

// The overlay's bar fills over the play sequence's waits, so the player sees the hunt coming.
Routine MainMenuManager::FillLoadingSlider(float duration) {
  // Adds up frame times, so the speed does not depend on the frame rate: 3.5 seconds out of 7 put
  // the bar at one half.
  for (float elapsed = 0; elapsed < duration; elapsed += Time::deltaTime()) {
    if (Slider* s = LoadingSlider.get()) s->SetNormalizedValue(elapsed / duration);
    co_await NextFrame{};
  }
  // The loop stops as soon as elapsed reaches the duration, so the last value it wrote was below
  // 1. This fills the remaining gap.
  if (Slider* s = LoadingSlider.get()) s->SetNormalizedValue(1);
}

Routine MainMenuManager::LoadingWait() {
  if (AdMobManager* ads = AdMobManager::Instance.get()) {
    ads->LoadAdMobBanner();
    ads->ShowAdMobRectangle();
  }
  // This wait and the one of 2 seconds below add up to kLoadingSeconds. Changing either without
  // the constant would let the bar finish before or after the load begins.
  co_await WaitForSeconds(5);
  if (AdMobManager* ads = AdMobManager::Instance.get()) ads->ShowInterstitial();
  co_await WaitForSeconds(2);
  const int level = GlobalValues::CurrentLevel;
  LevelManager* levels = LevelManager::Instance.get();
  // A missing level manager and a level outside the catalogue take the same way out below, so no
  // scene is loaded without a level to play.
  if (levels && levels->LevelAt(level)) {
    SceneManager::LoadSceneAsync(2);
    co_return;
  }
  // Past the last level there is nothing to load: take the overlay down again rather than leave
  // the player in front of it for good.
  Debug::LogErrorf("LoadingWait: no level {} to play (the catalogue has {})", level,
                   levels ? levels->_Levels.size() : size_t{0});
  Show(LoadingScreen, false);
  onNoLevelToPlay.Invoke();
}

// --- rewards, links, exit, adverts ---

void MainMenuManager::MenuRewardCall() {
  // Set before the video is asked for: the ad manager has held this flag's address since Awake, so
  // it already reads true when the video starts.
  menureward = true;
  if (AdMobManager* ads = AdMobManager::Instance.get()) ads->ShowRewardedVideo();
}

void MainMenuManager::MenuRewrdGranted() {
  // The stored balance is raised before the bar is redrawn from it: 1200 coins become 1700 and the
  // bar then shows 1700. The ad manager gets here through the function handed to it in Awake.
  GlobalValues::Coins += 500;
  ShowCoinTotal();
}

void MainMenuManager::RateUs() {
  // Only Android has the store app; elsewhere the store's web page opens in the browser.
  const std::string& prefix = Application::platform() == RuntimePlatform::Android ? storeLinkPrefix : storePagePrefix;
  Application::OpenURL(prefix + Application::identifier());
}

void MainMenuManager::MoreGames(const std::string& link) {
  // The link comes from the release settings; only web and store addresses are handed on.
  if (!link.starts_with("https://") && !link.starts_with("http://") && !link.starts_with("market://")) {
    // The prefixes are compared exactly, so an empty link or one with an upper-case scheme is
    // refused here as well.
    Debug::LogWarning("MoreGames: not a web or store address, not opened: " + link);
    return;
  }
  Application::OpenURL(link);
}

void MainMenuManager::OnAndroidTextSharingClick() {
  // Both texts are members, so they are still there when the coroutine reads them after the end of
  // the frame.
  subject = "Download Brakenfell";
  body = storePagePrefix + Application::identifier();
  StartCoroutine(ShareAndroidText());
}

Routine MainMenuManager::ShareAndroidText() {
  co_await WaitForEndOfFrame{};
  try {
    AndroidJavaClass intentClass("android.content.Intent");
    AndroidJavaObject intent("android.content.Intent");
    // The intent's setters change it in place and return the same intent, so their results can be
    // dropped.
    intent.Call<AndroidJavaObject>("setAction", intentClass.GetStatic<std::string>("ACTION_SEND"));
    intent.Call<AndroidJavaObject>("setType", std::string("text/plain"));
    intent.Call<AndroidJavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_SUBJECT"), subject);
    intent.Call<AndroidJavaObject>("putExtra", intentClass.GetStatic<std::string>("EXTRA_TEXT"), body);
    AndroidJavaObject activity = AndroidRuntime::currentActivity();
    // The chooser wraps the finished intent, so the action, type and texts have to be set before
    // this call.
    auto chooser = intentClass.CallStatic<AndroidJavaObject>("createChooser", intent, std::string("Share Via"));
    activity.Call("startActivity", chooser);
  } catch (const AndroidJavaException& e) {
    // Sharing is a courtesy: a runtime that cannot serve it costs the player nothing but the share.
    Debug::LogErrorf("ShareAndroidText: {}", e.what());
  }
}

void MainMenuManager::ShowExit() {
  Show(MainMenuPanels, false);
  Show(exitpanel, true);
}

void MainMenuManager::No() {
  // Undoes ShowExit and also takes down the rectangle advert, which ShowExit does not put up
  // itself.
  if (AdMobManager* ads = AdMobManager::Instance.get()) ads->HideAdMobRectBanner();
  Show(MainMenuPanels, true);
  Show(exitpanel, false);
}

void MainMenuManager::OnYes() { Application::Quit(); }

// Like the other advert handlers below, this does nothing when no ad manager is published, so the
// menu's buttons can stay wired in a scene without adverts.
void MainMenuManager::SHOWiNT() {
  if (AdMobManager* ads = AdMobManager::Instance.get()) ads->ShowInterstitial();
}
void MainMenuManager::ShowBanner() {
  if (AdMobManager* ads = AdMobManager::Instance.get()) ads->ShowAdMobBanner();
}
void MainMenuManager::ShowRectangel() {
  if (AdMobManager* ads = AdMobManager::Instance.get()) ads->ShowAdMobRectangle();
}
void MainMenuManager::hideRect() {
  if (AdMobManager* ads = AdMobManager::Instance.get()) ads->HideAdMobRectBanner();
}
void MainMenuManager::rect() {
  Debug::Log("adsi");
  // Passed on to the settings object, whereas hideRect speaks to the ad manager directly.
  if (Setting* s = Setting::instance.get()) s->rect();
}

}  // namespace bf
