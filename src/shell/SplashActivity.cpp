#include "shell/SplashActivity.h"

#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "platform/engine/Engine.h"

namespace bf {

void SplashActivity::Start() {
  GlobalValues::PrivacyPolicyAcceptance = 0;
  if (CharacterManager::Instance) CharacterManager::Instance->StartProgress();
  StartCoroutine(LoadMenu());
}

Routine SplashActivity::LoadMenu() {
  co_await WaitForSeconds(7);
  co_await WaitForSeconds(2);
  SceneManager::LoadSceneAsync(1);
}

}  // namespace bf
