// The showroom: browsing the catalogue, what a browsed animal wears, the details panel texts, and
// indices from the store or the content that point outside the catalogue or the panel.
#include "content/art/AnimalArt.h"
#include "core/AnimalBody.h"
#include "core/SpecialAttackButton.h"
#include "menu/MenuFixture.h"
#include "platform/ui/Slider.h"
#include "platform/packages/AnimalController.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bf::test {
namespace {

class ShowroomTest : public MenuFixture {
 protected:
  const Texture* WornTexture(GameObject* model) {
    auto* body = model ? model->GetComponentInChildren<AnimalBody>(true) : nullptr;
    return body ? body->AnimalBodyMesh->drawnMaterial()->mainTexture.get() : nullptr;
  }
  const Texture* SkinTexture(int animal, int skin) {
    return catalogue().Characters[static_cast<size_t>(animal)].CharacterTextures[static_cast<size_t>(skin)].AnimalTexture.get();
  }
  std::vector<bool> Selected() {
    std::vector<bool> out;
    for (const Character& c : catalogue().Characters) out.push_back(c.IsSelected);
    return out;
  }
};

TEST_F(ShowroomTest, BrowsingWrapsBothWaysAndSelectsOnlyUnlockedAnimals) {
  content_.animals[0].IsSelected = true;  // animal 1 is locked, 0 and 2 are not
  OpenReturning();
  ASSERT_EQ(manager().currentIndex, 0);
  struct Step {
    const char* control;
    int shown;
    std::vector<bool> selected;
  } steps[] = {
      {"Next", 1, {true, false, false}},   // locked: shown, the earlier selection stands
      {"Next", 2, {false, false, true}},   // unlocked: the only selected one
      {"Next", 0, {true, false, false}},   // past the last: back to the first
      {"Prev", 2, {false, false, true}},   // before the first: the last
      {"Prev", 1, {false, false, true}},
  };
  for (const Step& s : steps) {
    Press(std::string("Screens/AnimalPanel/") + s.control);
    Step();  // the replaced model goes at the end of the frame
    SCOPED_TRACE(std::string(s.control) + " to " + std::to_string(s.shown));
    EXPECT_EQ(manager().currentIndex, s.shown);
    EXPECT_EQ(Selected(), s.selected);
    EXPECT_EQ(manager().SpawnedCharacterIndex, 0);
    ASSERT_TRUE(manager().SpawnedCharacterModel);
    EXPECT_EQ(manager().SpawnedCharacterModel->name(),
              catalogue().Characters[static_cast<size_t>(s.shown)].CharacterModel->name() + "(Clone)");
    EXPECT_EQ(manager().CharacterSpawnPosition->childCount(), 1) << "the old model is replaced, not kept";
  }
}

// Slots past the attacks of the animal on show are hidden, not left with another animal's attack.
TEST_F(ShowroomTest, SlotsPastTheAttacksOfTheAnimalOnShowAreHidden) {
  OpenReturning();  // the wolf has 6 attacks, the fox 3, the bear 4
  struct Step {
    const char* control;
    size_t attacks;
  } steps[] = {{"Prev", 4}, {"Prev", 3}, {"Next", 4}, {"Next", 6}};
  for (const Step& s : steps) {
    Press(std::string("Screens/AnimalPanel/") + s.control);
    SCOPED_TRACE(manager().currentIndex);
    const Character& shown = catalogue().Characters[static_cast<size_t>(manager().currentIndex)];
    for (size_t i = 0; i < manager().Attacks.size(); ++i) {
      EXPECT_EQ(manager().Attacks[i]->activeSelf(), i < s.attacks) << "slot " << i;
      if (i < s.attacks) {
        EXPECT_EQ(manager().Attacks[i]->GetComponent<SpecialAttackButton>()->AttackName->text, shown.CharacterAttack[i].Name);
      }
    }
  }
}

// A mission that levels the animal up stores its level; the menu it leads back to shows that level.
TEST_F(ShowroomTest, TheDetailsShowTheStoredLevelAfterAMissionRaisedIt) {
  OpenReturning();
  EXPECT_EQ(manager().CharacterLevel->text, "1");
  PlayerPrefs::SetInt(IndexedKey(GlobalValues::_PlayerLevel, 0), 3);  // what the mission's level-up writes
  engine_->LoadSceneNow(1);
  Step(60);
  EXPECT_EQ(manager().CharacterLevel->text, "3");
  EXPECT_EQ(catalogue().Characters[0].CharacterLevel, 3);
}

// The cub beside the stand is the young of the animal on show: its shape and its skin.
TEST_F(ShowroomTest, TheCubTakesTheShapeAndSkinOfTheAnimalOnShow) {
  OpenReturning();
  auto bodyOf = [](GameObject* g) { return g->GetComponentInChildren<AnimalBody>(true)->AnimalBodyMesh.get(); };
  for (const char* control : {"Prev", "Prev", "Next"}) {
    Press(std::string("Screens/AnimalPanel/") + control);
    SCOPED_TRACE(manager().currentIndex);
    SkinnedMeshRenderer* cub = bodyOf(manager().babyWolf.get());
    SkinnedMeshRenderer* shown = bodyOf(manager().SpawnedCharacterModel.get());
    EXPECT_EQ(cub->sharedMesh, shown->sharedMesh);
    EXPECT_EQ(cub->drawnMaterial()->mainTexture, shown->drawnMaterial()->mainTexture);
    // The whole animal, not its body alone: once drawn, the cub's head is the shown animal's too.
    Step();
    const auto meshOf = [](GameObject* g, const char* part) {
      auto* model = g->GetComponentInChildren<art::AnimalModel>(true);
      Transform* t = model ? model->transform()->Find(part) : nullptr;
      return t ? t->gameObject()->GetComponent<MeshFilter>()->sharedMesh : nullptr;
    };
    ASSERT_NE(meshOf(manager().SpawnedCharacterModel.get(), "Body/Head"), nullptr);
    EXPECT_EQ(meshOf(manager().babyWolf.get(), "Body/Head"), meshOf(manager().SpawnedCharacterModel.get(), "Body/Head"));
    EXPECT_EQ(bodyOf(manager().babyWolf.get())->sharedMesh, bodyOf(manager().SpawnedCharacterModel.get())->sharedMesh);
  }
}

// The showroom shows the mission's own model of each animal (the art library's player template),
// its controller off; the catalogue keeps that model when the menu ends.
TEST_F(ShowroomTest, TheAnimalOnShowIsTheMissionsModelWithItsControllerOff) {
  OpenReturning();
  std::vector<const GameObject*> models;
  for (const Character& c : catalogue().Characters) models.push_back(c.CharacterModel.get());
  for (const char* control : {"Next", "Next", "Next"}) {
    const Character& shown = catalogue().Characters[static_cast<size_t>(manager().currentIndex)];
    SCOPED_TRACE(shown.CharacterModel.name);
    ASSERT_TRUE(shown.CharacterModel);
    EXPECT_NE(shown.CharacterModel->name().find("CatalogueArt/Player/"), std::string::npos);
    GameObject* onShow = manager().SpawnedCharacterModel.get();
    ASSERT_NE(onShow, nullptr);
    auto* controller = onShow->GetComponent<AnimalController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(controller->enabled());
    auto* model = onShow->GetComponentInChildren<art::AnimalModel>(true);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(std::string(art::ModelName(model->species)), shown.CharacterModel.name);
    Press(std::string("Screens/AnimalPanel/") + control);
  }
  engine_->RegisterScene(2, "Elsewhere", [](Scene&) {});
  engine_->LoadSceneNow(2);
  ASSERT_TRUE(CharacterManager::Instance);
  for (size_t i = 0; i < models.size(); ++i) EXPECT_EQ(catalogue().Characters[i].CharacterModel.get(), models[i]);
}

TEST_F(ShowroomTest, TheLowestSelectedAnimalIsShownAtStart) {
  content_.animals[1].IsSelected = content_.animals[2].IsSelected = true;
  OpenReturning();
  EXPECT_EQ(manager().SpawnedCharacterIndex, 1);
  EXPECT_EQ(manager().currentIndex, 1);
}

TEST_F(ShowroomTest, TheSavedSkinDressesThePlayersAnimalButNotABrowsedOne) {
  content_.animals[0].IsSelected = true;
  OpenReturning([] {
    PlayerPrefs::SetInt("CharacterTextureIndex0", 2);
    PlayerPrefs::SetInt("CharacterTextureIndex2", 3);
  });
  EXPECT_EQ(WornTexture(manager().SpawnedCharacterModel.get()), SkinTexture(0, 2));
  Press("Screens/AnimalPanel/Prev");  // to animal 2, whose saved skin is 3
  const GameObject* templ = catalogue().Characters[2].CharacterModel.get();
  const Texture* own = templ->GetComponentInChildren<AnimalBody>(true)->AnimalBodyMesh->drawnMaterial()->mainTexture.get();
  EXPECT_EQ(WornTexture(manager().SpawnedCharacterModel.get()), own);
  EXPECT_NE(own, SkinTexture(2, 3));
}

TEST_F(ShowroomTest, DetailsShowTheAnimalsNumbersAndTheAttacksOwnership) {
  content_.animals[0].CurrentCharacterXP = 40;
  content_.animals[0].CharacterSkills = {120, 41.5f, 10, 40};
  OpenReturning([] { GlobalValues::PlayerName = "Aurora"; });
  MainMenuManager& m = manager();
  EXPECT_EQ(m.CharacterName->text, "Aurora");
  EXPECT_EQ(m.SliderTextCharacterXP->text, "40/100");
  EXPECT_EQ(m.SliderTextCharacterHealth->text, "120/600");
  EXPECT_EQ(m.CharacterAttDamage->text, "41.5");
  EXPECT_FLOAT_EQ(m.SliderCharacterHealth->maxValue, 600);
  EXPECT_FLOAT_EQ(m.SliderCharacterXP->maxValue, 100);
  // A fresh installation owns attacks 3 and 4 of the first animal.
  for (int i = 0; i < 6; ++i) {
    auto* slot = m.Attacks[static_cast<size_t>(i)]->GetComponent<SpecialAttackButton>();
    EXPECT_EQ(slot->LockImage->activeSelf(), i != 3 && i != 4) << "slot " << i;
    EXPECT_EQ(slot->AttackName->text, "wolf attack " + std::to_string(i));
  }
  // The fox has three attacks: the other slots keep what they showed.
  Press("Screens/AnimalPanel/Next");
  EXPECT_EQ(m.Attacks[2]->GetComponent<SpecialAttackButton>()->AttackName->text, "fox attack 2");
  EXPECT_EQ(m.Attacks[5]->GetComponent<SpecialAttackButton>()->AttackName->text, "wolf attack 5");
}

TEST_F(ShowroomTest, IndicesOutsideTheCatalogueOrThePanelStopWithAnError) {
  OpenReturning([] { PlayerPrefs::SetInt("CharacterTextureIndex0", 9); });
  // A saved skin the animal lacks: the model keeps its own material, the rest of the showroom fills.
  EXPECT_TRUE(LoggedError("SpawnedCharacter: animal 0 has no skin 9 (it has 5)"));
  EXPECT_EQ(manager().SliderTextCharacterHealth->text, "100/600");

  manager().CharacterHealth->text = "untouched";
  for (int index : {-1, 3, 1000}) {
    manager().ShowCharacterDeatil(index);
    manager().ChangeChangePosition(index);
    EXPECT_TRUE(LoggedError("no animal at index " + std::to_string(index) + " (the catalogue has 3)"));
  }
  EXPECT_EQ(manager().CharacterHealth->text, "untouched");

  manager().Attacks.resize(4);  // fewer slots than the first animal's six attacks
  manager().ShowCharacterDeatil(0);
  EXPECT_TRUE(LoggedError("ShowCharacterDeatil: animal 0 has 6 attacks but the panel has 4 slots"));
}

}  // namespace
}  // namespace bf::test
