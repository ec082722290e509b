/*
 * Runs start-up in two parts: a batch of preference writes, committed before any waiting begins,
 * and then a coroutine that spaces out the advert calls and loads scene 1 after nine seconds of
 * waits.
 */
#include "shell/SplashActivity.h"

#include "ads/AdMobManager.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "platform/engine/Engine.h"
#include "platform/store/PreferenceStore.h"

namespace bf {

void SplashActivity::Start() {
  // One transaction for the whole start-up: the cleared consent and the progress start-up.
  PreferenceStore::Batch save;
  GlobalValues::PrivacyPolicyAcceptance = 0;
  if (CharacterManager::Instance) CharacterManager::Instance->StartProgress();
  save.Commit();
  StartCoroutine(LoadMenu());
}

Routine SplashActivity::LoadMenu() {
  co_await WaitForSeconds(7);
  // The manager is looked up again after each wait, as it may have changed meanwhile.
  if (AdMobManager::Instance) AdMobManager::Instance->ShowAppOpenAd();
  co_await WaitForSeconds(2);
  if (AdMobManager::Instance) AdMobManager::Instance->LoadAdMobAddaptiveBasnner();
  SceneManager::LoadSceneAsync(1);
}

}  // namespace bf
