#include <gtest/gtest.h>

#include "ads/AdMobManager.h"
#include "content/Game.h"
#include "content/SplashScene.h"
#include "core/CharacterManager.h"
#include "core/GlobalValues.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/SdkRuntime.h"
#include "platform/ui/Image.h"
#include "shell/ShellFixture.h"
#include "shell/SplashProgress.h"

namespace bf::test {
namespace {

class SplashTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* name : {"Wolf", "Bear"}) {
      CharacterManager::Character c;
      c.CharacterId = static_cast<int>(content.animals.size());
      c.CharacterName = name;
      c.CharacterLevel = 7;
      c.IsSelected = content.animals.empty();
      c.CharacterSkills = {300, 30, 15, 40};
      c.CharacterAttack.resize(5);
      content.animals.push_back(c);
    }
  }

  // A start of the game: the splash loaded as the first scene, a placeholder menu behind it.
  void StartGame() {
    engine->RegisterScene(0, "Splash", [this](Scene& s) { BuildSplashScene(s, content); });
    engine->RegisterScene(1, "MainMenu", [](Scene&) { GameObject::Create("Menu"); });
    engine->LoadSceneNow(0);
    Step();  // the start-up runs before the first frame's updates
  }
  int SceneIndex() const { return engine->activeScene()->buildIndex(); }
  CharacterManager::Character& Animal(int i) { return CharacterManager::Instance->Characters[static_cast<size_t>(i)]; }

  GameContent content;
};

TEST_F(SplashTest, MenuFollowsNoEarlierThanNineSecondsWithOrWithoutAdverts) {
  struct Case {
    int memoryMB;      // 512: the memory gate skips every advert; 4096: the app-open advert is asked for
    float frame;
    bool appOpenAsked;
  } cases[] = {{4096, kFrame, true}, {512, kFrame, false}, {4096, 0.25f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memoryMB);
    Restart();
    engine->application.systemMemorySize = c.memoryMB;
    SdkRuntime::Install(*engine);
    StartGame();
    auto* progress = FindObjectOfType<SplashProgress>();
    ASSERT_TRUE(progress && progress->bar);

    Run(4.5, c.frame);
    EXPECT_NEAR(progress->bar->fillAmount, 0.5f, 0.03f);
    Run(2.2, c.frame);
    EXPECT_FALSE(engine->log.Contains("App open ad is not ready yet."));  // asked at 7 s, not before
    while (SceneIndex() == 0 && engine->time.time < 20) Step(1, c.frame);
    ASSERT_EQ(SceneIndex(), 1);
    EXPECT_GE(engine->time.time, 9.0);
    EXPECT_LE(engine->time.time, 9.0 + 2 * c.frame + 1e-4);
    EXPECT_EQ(engine->log.Contains("App open ad is not ready yet."), c.appOpenAsked);

    ASSERT_TRUE(AdMobManager::Instance);  // the adverts and the catalogue outlive the splash
    EXPECT_EQ(AdMobManager::Instance->bannerView3 != nullptr, c.memoryMB > 1024);
    ASSERT_TRUE(CharacterManager::Instance);
    EXPECT_EQ(Animal(1).CharacterName, "Bear");
  }
}

TEST_F(SplashTest, AFreshInstallationGetsTheDefaultsAndIsNotLoaded) {
  StartGame();
  EXPECT_EQ(store->GetInt("FirstRun"), 1);
  EXPECT_EQ(store->GetInt("Level0"), 1);
  EXPECT_EQ(store->GetInt("Sound"), 1);
  EXPECT_EQ(store->GetInt("Music"), 1);
  EXPECT_EQ(store->GetInt("RequiredXp"), 100);
  EXPECT_EQ(store->GetInt("PlayerLevel0"), 1);
  EXPECT_EQ(store->GetInt("CharacterSpecialAttack03"), 1);
  EXPECT_EQ(store->GetInt("CharacterSpecialAttack04"), 1);
  EXPECT_FLOAT_EQ(store->GetFloat("Health1"), 300);
  EXPECT_EQ(store->GetString("CharacterName1"), "Bear");
  EXPECT_EQ(Animal(0).CharacterLevel, 7);  // a load would have read the stored level 1
}

TEST_F(SplashTest, LaterStartsLoadAndWriteNoDefaults) {
  StartGame();
  store->SetFloat("Health0", 555);
  store->SetInt("Sound", 0);
  Restart();
  StartGame();
  EXPECT_FLOAT_EQ(Animal(0).CharacterSkills.Health, 555);
  EXPECT_EQ(Animal(0).CharacterLevel, 1);
  EXPECT_EQ(store->GetInt("Sound"), 0);
  EXPECT_FLOAT_EQ(store->GetFloat("Health0"), 555);
}

// Earlier builds committed "FirstRun" before the defaults: a start cut short there left a game with
// no level and animals without health. The next start finishes it.
TEST_F(SplashTest, AStoreWithOnlyTheFirstRunMarkIsFinished) {
  store->SetInt("FirstRun", 1);
  StartGame();
  EXPECT_EQ(store->GetInt("Sound"), 1);
  EXPECT_EQ(store->GetInt("Level0"), 1);
  EXPECT_FLOAT_EQ(store->GetFloat("Health0"), 300);
  EXPECT_FLOAT_EQ(Animal(0).CharacterSkills.Health, 300);
  EXPECT_EQ(Animal(0).CharacterLevel, 1);
}

TEST_F(SplashTest, PrivacyAcceptanceIsClearedOnEveryStart) {
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE(start);
    store->SetInt("PrivacyPolicyAcceptance", 1);
    StartGame();
    EXPECT_EQ(store->GetInt("PrivacyPolicyAcceptance"), 0);
    Restart();
  }
}

}  // namespace
}  // namespace bf::test
