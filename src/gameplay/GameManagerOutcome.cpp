// The mission's clock, its outcome (the failure and completion sequences with the end screens and
// the reward) and the navigation buttons that leave a mission or go on to the next.
#include <fmt/format.h>

#include "gameplay/CompletionScreen.h"
#include "gameplay/GameManager.h"
#include "gameplay/MissionAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "shell/Scorecounter.h"

namespace bf {
namespace {

constexpr int kGameplayScene = 2;
constexpr int kMenuScene = 1;

// The player's health as a fraction of its maximum; a full one when the animal has no health.
float HealthLeft(GameObject* model) {
  auto* animal = model ? model->GetComponent<AnimalController>() : nullptr;
  Stat* health = animal ? animal->health() : nullptr;
  if (!health || !(health->maximum() > 0)) return 1;
  return Mathf::Clamp01(health->value() / health->maximum());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Clock, outcome and reward

GameObject* GameManager::ScreenInFront() const {
  for (const Ref<GameObject>* screen :
       {&LaodingGame, &CanvasGameCompleted, &CanvasGameFailed, &PauseCanvas, &MissionObjectivePanel})
    if (GameObject* g = screen->get(); g && g->activeInHierarchy()) return g;
  return nullptr;
}

bool GameManager::Paused() const {
  const GameObject* pause = PauseCanvas.get();
  return pause && pause->activeInHierarchy();
}

void GameManager::Update() {
  // A stopped clock (the objective panel) also holds the frame in which it was stopped. The world
  // goes on at a tenth of its speed behind the pause screen, but the player's clock does not: a
  // pause costs no mission time.
  if (Time::timeScale() == 0 || Paused()) return;
  if (mission.outcome == Mission::Outcome::Playing) mission.timeTaken += Time::deltaTime();
  if (!isTimeLevel || isFinished) return;
  timeLeft -= Time::deltaTime();
  SetText(TimeText, fmt::format("{:.2f} sec", timeLeft));
  if (timeLeft < 0) {
    timeLeft = 0;
    OnGameOver(0, "Time ran out");
  }
}

void GameManager::OnGameOver(float wait) {
  OnGameOver(wait, "");
}

void GameManager::OnGameOver(float wait, const std::string& reason) {
  // One outcome per level: a death after the win (or a second run-out) does not start another.
  if (!mission.Decide(Mission::Outcome::Failed, reason)) return;
  StartCoroutine(GameOver(wait));
}

Routine GameManager::GameOver(float wait) {
  if (wait > 0) co_await WaitForSeconds(wait);
  isFinished = true;
  MissionAds::MissionOver();
  MissionAds::Request(AdCall::ShowRectangle);
  Show(PauseCanvas, false);  // a loss while paused: the failure screen takes over from the pause screen
  SetText(FailureReasonText, mission.failureReason);
  Show(CanvasGameFailed, true);
  Time::SetTimeScale(0.1f);
}

void GameManager::OnGameCompleted(float wait) {
  // A kill after the winning one (within the delay) must not pay the prize a second time.
  if (!mission.Decide(Mission::Outcome::Won)) return;
  // The stars count the health at the winning kill, not what the opponents take during the delay.
  mission.healthLeft = HealthLeft(SpawnedCharacterModel.get());
  StartCoroutine(GameComplete(wait));
}

Routine GameManager::GameComplete(float wait) {
  Show(MainCanvas, false);
  Show(MobileCanvas, false);
  if (wait > 0) co_await WaitForSeconds(wait);
  isFinished = true;
  Invoke(&GameManager::completedelay, 5.0f);
  Debug::LogError("Game/Mission Completed");
  fox = GameObject::FindWithTag("Player");
  Debug::Log("fox");
  Transform* player = fox ? fox->transform() : nullptr;
  if (!player) co_return;
  Transform* pose = player->GetChild(3);
  Transform* poseBody = pose ? pose->GetChild(0) : nullptr;
  auto* mesh = poseBody ? poseBody->gameObject()->GetComponent<SkinnedMeshRenderer>() : nullptr;
  if (const auto* skin = PlayedSkin(); mesh && skin) mesh->material()->mainTexture = skin->AnimalTexture.value;
  if (!pose || !player->GetChild(2) || !player->GetChild(4)) {
    ContentError("The player's animal has no victory pose (children 2, 3 and 4)");
    co_return;
  }
  player->GetChild(2)->gameObject()->SetActive(false);
  player->GetChild(3)->gameObject()->SetActive(true);
  player->GetChild(4)->gameObject()->SetActive(true);
}

void GameManager::completedelay() {
  if (Paused()) {
    // Won while paused (an attack already under way): nothing would undo the pause's time scale.
    Show(PauseCanvas, false);
    Time::SetTimeScale(1);
  }
  // The screen, the counter and the player panel show what the booking saved in one transaction.
  PreferenceStore::Batch save;
  Show(CanvasGameCompleted, true);
  MissionAds::MissionOver();
  MissionAds::Request(AdCall::ShowRectangle);
  CharacterManager::Character* played = mission.known ? PlayedCharacter() : nullptr;
  mission.BookReward(played, SpawnedCharacterIndex);
  const Mission::Reward& reward = mission.reward;
  if (mission.known) {
    SetText(DiamondText, std::to_string(reward.diamonds));
    if (Scorecounter* counter = Scorecounter::instance.get()) counter->AddValue(reward.coins);
  }
  if (CompletionScreen* screen = CompletionScreen::instance.get()) screen->Show(mission, played);
  ManipulatePlayerInfo();
}

void GameManager::RewardLevel() {
  PreferenceStore::Batch save;  // the skip and the next level's start are saved as one
  mission.Skip();
  const int next = mission.nextLevel;
  Show(CanvasGameFailed, false);
  if (!PrepareLevelStart(next)) {
    // Skipped past the last level: every level is done, so the way on is the menu.
    GoHome();
    return;
  }
  // The skipped-to level starts in a fresh gameplay scene, as every other start does: a live
  // animal, only its own opponents, its own sky, weather and map, and a clock that runs. Set up in
  // this scene it would keep the dead animal, the failed level's opponents and a stopped clock.
  mission.Decide(Mission::Outcome::Left);
  Time::SetTimeScale(1);
  Show(LaodingGame, true);
  SceneManager::LoadSceneAsync(kGameplayScene);
}

bool GameManager::PrepareLevelStart(int level) {
  LevelManager* levels = LevelManager::Instance.get();
  if (!levels || !levels->LevelAt(level)) return false;
  levels->StartLevel(level);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Navigation

void GameManager::OnContinue() {
  Show(gameplaymusic, true);
  Show(MissionObjectivePanel, false);
  Time::SetTimeScale(1);
}

void GameManager::OnPause() {
  MissionAds::Request(AdCall::ShowInterstitial);
  MissionAds::Request(AdCall::ShowRectangle);
  Time::SetTimeScale(0.1f);
}

void GameManager::OnResume() {
  MissionAds::Request(AdCall::HideRectBanner);
  Time::SetTimeScale(1);
}

void GameManager::OnRestart() {
  Time::SetTimeScale(1);
  Show(CanvasGameFailed, false);
  Show(LaodingGame, true);
  MissionAds::Request(AdCall::ShowInterstitial);
  Invoke(&GameManager::rewaterwait, 4.5f);
}

void GameManager::rewaterwait() {
  MissionAds::Request(AdCall::HideRectBanner);
  // The same level again, under its own sky and weather whatever the store held.
  PrepareLevelStart(mission.index);
  SceneManager::LoadSceneAsync(kGameplayScene);
}

void GameManager::OnNext() {
  LevelManager* levels = LevelManager::Instance.get();
  if (!levels || !levels->LevelAt(mission.nextLevel)) {
    // The last level is behind the player: there is no next mission, so the button leads home.
    Show(CanvasGameCompleted, false);
    GoHome();
    return;
  }
  Time::SetTimeScale(1);
  Show(CanvasGameCompleted, false);
  Show(LaodingGame, true);
  MissionAds::Request(AdCall::ShowInterstitial);
  Invoke(&GameManager::nextwait, 4.5f);
}

void GameManager::nextwait() {
  MissionAds::Request(AdCall::HideRectBanner);
  // The selection goes on to the next level: set up here, then played in a fresh scene.
  const int current = mission.nextLevel;
  mission = Mission::Of(LevelManager::Instance.get(), current);
  LevelSetUp();
  SpawnQuestList();
  Show(CanvasGameCompleted, false);
  Debug::LogError(std::to_string(current));
  LevelManager* levels = LevelManager::Instance.get();
  // Every level of the catalogue, of either mode, is played in a fresh gameplay scene, started as
  // the level selection starts it (the next level's time of day and weather, not this one's).
  if (levels && levels->LevelAt(current) && PrepareLevelStart(current))
    SceneManager::LoadSceneAsync(kGameplayScene);
  else
    GoHome();
}

void GameManager::OnHome() { GoHome(); }

void GameManager::GoHome() {
  // On the way out no death or run-out of the clock starts an outcome: its time scale of 0.1
  // would stretch the 6 s way home to a minute behind the loading overlay.
  mission.Decide(Mission::Outcome::Left);
  Time::SetTimeScale(1);
  Show(LaodingGame, true);
  StartCoroutine(waitHome());
}

Routine GameManager::waitHome() {
  co_await WaitForSeconds(4);
  MissionAds::Request(AdCall::HideBanner);
  MissionAds::Request(AdCall::HideRectBanner);
  co_await WaitForSeconds(2);
  SceneManager::LoadSceneAsync(kMenuScene);
}

}  // namespace bf
