// Mission start-up, the objective list and the kill rule, driven through the gameplay scene.
#include <map>

#include "gameplay/GameplayFixture.h"
#include "core/AnimalBody.h"
#include "camera/Compass.h"
#include "camera/MyCamera.h"
#include "gameplay/CubFollow.h"
#include "platform/input/Input.h"
#include "platform/packages/Minimap.h"
#include "platform/render/Camera.h"
#include "platform/packages/TweenAnimation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Image.h"

namespace bf::test {
namespace {

using LT = LevelManager::LevelType;

class MissionStartTest : public GameplayFixture {};

// Opponents spawned per species, and the total the mission asks for.
TEST_F(MissionStartTest, SpawnCountsAreRunningTotals) {
  struct Case {
    std::vector<std::pair<Species, int>> objectives;
    int wanted;
    std::map<Species, int> spawned;
  };
  const Case cases[] = {
      {{{Species::Zebra, 4}}, 4, {{Species::Zebra, 4}}},
      {{{Species::Zebra, 3}, {Species::Gazelle, 2}}, 5, {{Species::Zebra, 3}, {Species::Gazelle, 5}}},
      {{{Species::Buffalo, 2}, {Species::Hippo, 2}, {Species::Loin, 1}}, 5,
       {{Species::Buffalo, 2}, {Species::Hippo, 4}, {Species::Loin, 5}}},
      // A species outside the table spawns nothing but still counts towards the total.
      {{{static_cast<Species>(11), 2}, {Species::Tiger, 1}}, 3, {{Species::Tiger, 3}}},
  };
  for (const Case& c : cases) {
    Fresh();
    StartMission({MakeLevel(c.objectives)});
    EXPECT_EQ(gm().mission.wantedTotalKill, c.wanted);
    int total = 0;
    for (auto [species, count] : c.spawned) {
      EXPECT_EQ(static_cast<int>(Opponents(species).size()), count) << static_cast<int>(species);
      total += count;
    }
    EXPECT_EQ(static_cast<int>(FindObjectsOfType<AI_Relation>().size()), total);
    // Every opponent stands on a spawn point, never on the last one.
    Transform* last = gm().MannualAISpawn.back().get();
    for (auto* r : FindObjectsOfType<AI_Relation>()) EXPECT_NE(r->transform()->parent(), last);
  }
}

TEST_F(MissionStartTest, SingleSpawnPointTakesEveryOpponent) {
  StartMission({MakeLevel({{Species::Zebra, 2}})});
  Transform* only = gm().MannualAISpawn.back().get();  // the one point the random draw never picks
  // Reducing the list to its former last point makes every child of it an opponent of the second
  // set, since the first set never used that point.
  gm().MannualAISpawn = {only};
  gm().LevelSetUp();  // a further set of the same level, alive ones stay
  // Two zebras from the start plus two from the repeated set-up make 4, of which only the later
  // two hang under the single point.
  EXPECT_EQ(Opponents(Species::Zebra).size(), 4u);
  EXPECT_EQ(only->childCount(), 2);
}

TEST_F(MissionStartTest, PlayerIsTheFirstSelectedAnimalConfiguredFromItsAttributes) {
  // The first selected animal is the one played, so animal 0 has to be deselected for animal 1 to
  // be taken.
  animals->Characters[0].IsSelected = false;
  animals->Characters[1].IsSelected = true;
  animals->Characters[1].CurrentCharacterXP = 40;
  GlobalValues::RequiredXP = 100;
  GlobalValues::PlayerName = "Ria";
  // These keys end in the animal's index, here 1. The attack keys add the attack's index after it,
  // so 10 and 13 are attacks 0 and 3 of animal 1. They are stored before StartMission because the
  // checks expect the start-up itself to have applied them.
  PlayerPrefs::SetInt("PlayerLevel1", 3);
  PlayerPrefs::SetInt("CharacterTextureIndex1", 2);
  PlayerPrefs::SetInt("CharacterSpecialAttack10", 1);
  PlayerPrefs::SetInt("CharacterSpecialAttack13", 1);
  PlayerPrefs::SetFloat("Sensitivity", 0.7f);
  StartMission({MakeLevel({{Species::Zebra, 1}})});

  EXPECT_EQ(gm().SpawnedCharacterIndex, 1);
  auto* controller = gm().SpawnedCharacterModel->GetComponent<AnimalController>();
  ASSERT_TRUE(controller);
  EXPECT_FLOAT_EQ(controller->animatorSpeed, 1.0f);  // 40 / 40
  EXPECT_FLOAT_EQ(controller->health()->value(), 200);
  EXPECT_FLOAT_EQ(controller->health()->maximum(), 200);
  EXPECT_EQ(gm().SpawnedCharacterModel->transform()->parent(), gm().AnimalSpawnPoint.get());
  EXPECT_EQ(gm().SliderTextPlayerHealth->text, "200 HP");
  EXPECT_EQ(gm().SliderTextPlayerXP->text, "40/100 XP");
  EXPECT_FLOAT_EQ(gm().SliderPlayerXP->value(), 40);
  EXPECT_FLOAT_EQ(gm().SliderPlayerXP->maxValue, 100);
  // The fill is value over maximum, 40 / 100 = 0.4, so both slider numbers must be set for the bar
  // to be right.
  EXPECT_FLOAT_EQ(gm().SliderPlayerXP->fillImage->fillAmount, 0.4f) << "the bar shows the experience";
  EXPECT_EQ(gm().PlayerLevel->text, "Level# 3");
  EXPECT_EQ(gm().PlayerName->text, "Ria");
  EXPECT_EQ(gm().PlayerImage->sprite, animals->Characters[1].CharacterTextures[2].AnimalSprite.value);
  auto* body = gm().SpawnedCharacterModel->GetComponent<AnimalBody>();
  EXPECT_EQ(body->AnimalBodyMesh->drawnMaterial()->mainTexture, animals->Characters[1].CharacterTextures[2].AnimalTexture.value);
  // Buttons of owned attacks only; the fox has four, so the rest keep their hidden state.
  std::vector<bool> shown;
  for (auto& b : gm().AttackButton) shown.push_back(b->activeSelf());
  // Attacks 0 and 3 are owned, 1 and 2 are not, and the last two positions lie beyond the fox's
  // four attacks.
  EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, false, false}));
  // Starting the mission overwrites the stored 0.7, so the earlier setting does not survive it.
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 0.1f);
  EXPECT_TRUE(Logged("Senstivity is now 0.1"));
  EXPECT_TRUE(Logged("0"));
  // The clock stops under the objective panel, which shows the level's text.
  EXPECT_TRUE(Shown(gm().MissionObjectivePanel));
  EXPECT_EQ(gm().MissionObjectiveText->text, "Hunt them all.");
  EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(MissionStartTest, AnimatorSpeedFollowsMovementSpeed) {
  // The factor is the movement speed divided by 40: 60 / 40 = 1.5. A speed of 0 stays 0 and is not
  // replaced by a default.
  for (auto [speed, factor] : {std::pair{40.0f, 1.0f}, {60.0f, 1.5f}, {0.0f, 0.0f}}) {
    Fresh();
    animals->Characters[0].IsSelected = true;
    animals->Characters[0].CharacterSkills.MovementSpeed = speed;
    StartMission({MakeLevel({{Species::Zebra, 1}})});
    EXPECT_FLOAT_EQ(gm().SpawnedCharacterModel->GetComponent<AnimalController>()->animatorSpeed, factor) << speed;
  }
}

// Stored values and content that point outside the catalogues are logged once and never read.
TEST_F(MissionStartTest, IndicesOutsideTheCataloguesAreRefused) {
  PlayerPrefs::SetInt("CharacterTextureIndex0", 9);
  PlayerPrefs::SetInt("TextureIndexNew", -3);
  StartMission({MakeLevel({{Species::Zebra, 1}})}, 7);
  EXPECT_TRUE(FindObjectsOfType<AI_Relation>().empty());
  EXPECT_TRUE(gm().QuestList.empty());
  EXPECT_FALSE(Shown(gm().MissionObjectivePanel));
  EXPECT_EQ(LoggedCount("No level at index 7 (the catalogue has 1)"), 1);
  // Skin 9 does not exist: the first skin is worn.
  auto* body = gm().SpawnedCharacterModel->GetComponent<AnimalBody>();
  EXPECT_EQ(body->AnimalBodyMesh->drawnMaterial()->mainTexture, animals->Characters[0].CharacterTextures[0].AnimalTexture.value);
  EXPECT_EQ(LoggedCount("Animal 0 has no skin 9 (it has 3); its first skin is worn"), 1);
  EXPECT_TRUE(Logged("Animal 0 has no skin -3 for the cub (it has 3)"));
  Spawn(Species::Zebra);
  Kill(Species::Zebra);  // counted against no level, and no crash on the way
  EXPECT_EQ(gm().mission.currentTotalKill, 0);
  gm().UpdateQuestPanel(5);
  gm().OnNext();  // past the catalogue: the way on is home
  StepSeconds(6.2f);
  EXPECT_EQ(ActiveScene(), 1);
}

TEST_F(MissionStartTest, TimedLevelShowsItsClockOthersHideIt) {
  StartMission({MakeLevel({{Species::Zebra, 1}}, LT::TimeAttack, 60), MakeLevel({{Species::Zebra, 1}}, LT::EatMeal)});
  EXPECT_TRUE(gm().isTimeLevel);
  EXPECT_EQ(gm().timeLeft, 60);
  EXPECT_TRUE(Shown(gm().TimePanel));
  gm().mission = Mission::Of(levels, 1);
  gm().LevelSetUp();
  EXPECT_FALSE(gm().isTimeLevel);
  EXPECT_FALSE(Shown(gm().TimePanel));
}

TEST_F(MissionStartTest, IntroPlaysOnceElevenSecondsAfterThePanelCloses) {
  StartMission({MakeLevel({{Species::Zebra, 1}})});
  EXPECT_TRUE(Shown(gm().cameraanim));
  EXPECT_TRUE(Shown(gm().foxeses));
  StepSeconds(20);  // the panel is still open: the delay does not run
  EXPECT_TRUE(Shown(gm().cameraanim));
  Click("MissionObjectivePanel", "Panel/ContinueButton");
  // 10.8 seconds and then 0.4 more, 11.2 in all, bracket the eleven-second delay from both sides.
  StepSeconds(10.8f);
  EXPECT_TRUE(Shown(gm().cameraanim));
  StepSeconds(0.4f);
  EXPECT_FALSE(Shown(gm().cameraanim));
  EXPECT_FALSE(Shown(gm().foxeses));
  // The scene is loaded anew, so the fact that the intro has played must be kept somewhere that
  // outlives the scene.
  engine_->LoadSceneNow(2);
  Step();
  EXPECT_FALSE(Shown(gm().cameraanim));
}

// The intro's shot draws over the follow camera until the player's animal sets off; its objects
// stay for their 11 seconds all the same.
TEST_F(MissionStartTest, TheIntroShotGivesTheViewBackOnceTheAnimalSetsOff) {
  StartMission({MakeLevel({{Species::Zebra, 1}})});
  Click("MissionObjectivePanel", "Panel/ContinueButton");
  auto* introCamera = gm().cameraanim->GetComponent<Camera>();
  ASSERT_TRUE(introCamera);
  StepSeconds(2);
  EXPECT_TRUE(introCamera->enabled()) << "standing still, the player watches the shot";
  Input::state()->KeyDown(KeyCode::W);
  StepSeconds(1);
  Input::state()->KeyUp(KeyCode::W);
  EXPECT_FALSE(introCamera->enabled());
  EXPECT_TRUE(Shown(gm().cameraanim));
  EXPECT_TRUE(Shown(gm().foxeses));
}

// The sensitivity and the intro's key, written by a first mission start, are saved as one.
TEST_F(MissionStartTest, TheStartsWritesAreSavedAsOne) {
  levels->_Levels = {MakeLevel({{Species::Zebra, 1}})};
  GlobalValues::CurrentLevel = 0;
  GlobalValues::Sensitivity = 0.7f;
  const int before = store_->commits();
  engine_->LoadSceneNow(2);
  Step();
  EXPECT_EQ(store_->commits() - before, 1);
  EXPECT_FLOAT_EQ(GlobalValues::Sensitivity, 0.1f);
  EXPECT_EQ(PlayerPrefs::GetInt("anim"), 1);
  EXPECT_TRUE(Shown(gm().cameraanim));
}

TEST_F(MissionStartTest, ReplayStartsEveryKillCountAtZero) {
  StartMission({MakeLevel({{Species::Zebra, 3}})});
  Kill(Species::Zebra);
  EXPECT_EQ(gm().mission.CurrentKill.at(0), 1);
  engine_->LoadSceneNow(2);
  Step();
  EXPECT_EQ(gm().mission.CurrentKill.at(0), 0);
  EXPECT_EQ(gm().mission.currentTotalKill, 0);
}

class ObjectivesTest : public GameplayFixture {};

// Each row counts its objective's kills ("Kill 2 Buffalo 1/2"), refreshed at every kill, and is
// struck through once done; kills past the count leave it at its count.
TEST_F(ObjectivesTest, RowsCountTheKillsAndStrikeThroughWhenDone) {
  StartMission({MakeLevel({{Species::Buffalo, 2}, {Species::Giraffe, 1}})});
  EXPECT_EQ(Row(0), "Kill 2 Buffalo 0/2");
  EXPECT_EQ(Row(1), "Kill 1 Giraffe 0/1");
  EXPECT_EQ(gm().QuestList[1]->GetComponent<QuestInfo>()->AnimalImage->sprite, levels->Geraffe);
  EXPECT_EQ(gm().QuestList[0]->transform()->parent(), gm().QuestContent.get());
  Kill(Species::Buffalo);
  EXPECT_EQ(Row(0), "Kill 2 Buffalo 1/2");
  EXPECT_FALSE(Struck(0));
  Kill(Species::Buffalo);
  EXPECT_EQ(Row(0), "Kill 2 Buffalo 2/2");
  EXPECT_TRUE(Struck(0));
  Spawn(Species::Buffalo);
  Kill(Species::Buffalo);
  Step();
  EXPECT_EQ(Row(0), "Kill 2 Buffalo 2/2");
  EXPECT_TRUE(Struck(0));
  EXPECT_EQ(Row(1), "Kill 1 Giraffe 0/1");
}

TEST_F(ObjectivesTest, ListButtonAlternatesOpenAndClose) {
  StartMission({MakeLevel({{Species::Zebra, 1}})});
  struct Expect {
    bool open, closeImage;
  };
  // The third click shows that the button really alternates: after closing, the list opens again.
  for (Expect e : {Expect{true, true}, Expect{false, false}, Expect{true, true}}) {
    Click("MainCanvas", "QuestButton");
    Time::SetTimeScale(0);  // the list slides while the world stands still
    // The slide has to finish within these frames although the time scale is 0, so it must not
    // depend on scaled time.
    Step(25);
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(gm().QuestPanel->GetComponent<TweenAnimation>()->Progress("Open"), e.open ? 1.0f : 0.0f);
    EXPECT_EQ(Shown(gm().CloseImage), e.closeImage);
    EXPECT_EQ(Shown(gm().OpenImage), !e.closeImage);
  }
}

// The kill rule: which death completes the mission, and which only refreshes a row.
TEST_F(ObjectivesTest, KillRule) {
  using K = std::vector<Species>;
  struct Case {
    const char* name;
    std::vector<std::pair<Species, int>> objectives;
    K kills;
    bool completed;
    int total;
  };
  const Case cases[] = {
      {"completes on the last kill within its count", {{Species::Buffalo, 2}, {Species::Giraffe, 1}},
       {Species::Buffalo, Species::Buffalo, Species::Giraffe}, true, 3},
      {"a kill beyond its count never completes", {{Species::Buffalo, 2}, {Species::Giraffe, 1}},
       {Species::Buffalo, Species::Buffalo, Species::Buffalo}, false, 3},
      {"completes once the total is reached by a kill within its count", {{Species::Zebra, 3}, {Species::Gazelle, 2}},
       {Species::Gazelle, Species::Gazelle, Species::Gazelle, Species::Zebra, Species::Zebra}, true, 5},
      {"not before the total", {{Species::Zebra, 3}, {Species::Gazelle, 2}}, {Species::Zebra, Species::Zebra, Species::Zebra},
       false, 3},
      {"only the first objective of a species counts", {{Species::Zebra, 1}, {Species::Zebra, 1}},
       {Species::Zebra, Species::Zebra}, false, 2},
  };
  for (const Case& c : cases) {
    Fresh();
    StartMission({MakeLevel(c.objectives)});
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    for (Species s : c.kills) {
      if (Opponents(s).size() <= static_cast<size_t>(std::count(c.kills.begin(), c.kills.end(), s))) Spawn(s);
      Kill(s);
    }
    EXPECT_EQ(gm().mission.currentTotalKill, c.total) << c.name;
    EXPECT_EQ(Shown(gm().MainCanvas), !c.completed) << c.name;
    StepSeconds(8.2f);
    EXPECT_EQ(Shown(gm().CanvasGameCompleted), c.completed) << c.name;
  }
}

// The winning kill counts on its row too (its death report completes the mission instead of
// refreshing the row; the display's kill feed refreshes it); a stranger's death changes nothing.
TEST_F(ObjectivesTest, WinningKillCountsOnItsRowAndStrangersChangeNothing) {
  StartMission({MakeLevel({{Species::Buffalo, 2}, {Species::Giraffe, 1}})});
  Instantiate(gm().Hippo.get(), gm().MannualAISpawn[0].get());
  Step();
  Kill(Species::Hippo);
  Step();
  EXPECT_EQ(gm().mission.currentTotalKill, 0);
  EXPECT_EQ(Row(0), "Kill 2 Buffalo 0/2");
  EXPECT_TRUE(Shown(gm().MainCanvas));
  Kill(Species::Buffalo);
  Kill(Species::Buffalo);
  Kill(Species::Giraffe);
  Step();
  EXPECT_EQ(Row(1), "Kill 1 Giraffe 1/1");
  EXPECT_TRUE(Struck(1));
}

}  // namespace
}  // namespace bf::test

namespace bf::test {
namespace {

class FollowViewTest : public GameplayFixture {};

// The follow camera, the minimap, the compass and the cub take the spawned animal; the minimap shows the hunted species
// only; a tree moved between the camera and the animal fades, and comes back once moved away.
TEST_F(FollowViewTest, CameraMinimapCompassAndCubFollowTheAnimalAndTreesInTheWayFade) {
  StartMission({MakeLevel({{Species::Zebra, 1}, {Species::Hippo, 1}})});
  Click("MissionObjectivePanel", "Panel/ContinueButton");
  Transform* animal = gm().SpawnedCharacterModel->transform();
  auto* camera = FindObjectOfType<MyCamera>();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->Rotation.targetObject.get(), animal);
  ASSERT_TRUE(Minimap::Instance);
  EXPECT_EQ(Minimap::Instance->target.get(), animal);
  // The compass reads the animal's heading and the cub trots after it.
  ASSERT_TRUE(FindObjectOfType<Compass>());
  EXPECT_EQ(FindObjectOfType<Compass>()->target.get(), animal);
  ASSERT_TRUE(FindObjectOfType<CubFollow>());
  EXPECT_EQ(FindObjectOfType<CubFollow>()->target.get(), animal);
  EXPECT_EQ(Minimap::Instance->shownGroups, (std::vector<int>{static_cast<int>(Species::Zebra), static_cast<int>(Species::Hippo)}));

  StepSeconds(1.5f);  // the camera settles behind the animal
  Transform* cam = camera->transform();
  const Vector3 toAnimal = animal->position() - cam->position();
  EXPECT_LT(glm::length(toAnimal), 14.0f) << "the camera stays near the animal";
  GameObject* tree = GameObject::FindGameObjectsWithTag("obstacle").at(0);
  const Vector3 between = cam->position() + toAnimal * 0.4f;
  tree->transform()->SetPosition({between.x, animal->position().y - 1, between.z});
  auto* renderer = tree->GetComponent<MeshRenderer>();
  auto transparency = [&] { return renderer->drawnMaterial()->GetFloat("_Transparency", 1); };
  StepSeconds(2.0f);
  EXPECT_LT(transparency(), 0.2f) << "the tree in the way fades";
  EXPECT_EQ(camera->obstacle.get(), tree->transform());
  tree->transform()->SetPosition(animal->position() + Vector3(40, 0, 40));
  StepSeconds(3.0f);
  EXPECT_GT(transparency(), 0.8f) << "out of the way it shows again";
}

}  // namespace
}  // namespace bf::test
