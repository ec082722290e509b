/*
 * Checks the empty state of fresh catalogue records, the names and icon slots looked up by
 * species, and which LevelManager becomes Instance. The tests that create components run on
 * CoreFixture, because they need its engine and its frames; the others need neither.
 */
#include <gtest/gtest.h>

#include "gameplay/GameManager.h"
#include "levels/LevelManager.h"
#include "core/CoreFixture.h"

namespace bf::test {
namespace {

using CatalogueOwnersTest = CoreFixture;

TEST(CatalogueRecordsTest, FreshRecordsAreEmpty) {
  CharacterManager::Character c;
  EXPECT_EQ(c.CharacterId, 0);
  EXPECT_FALSE(c.IsLock);
  EXPECT_FALSE(c.IsSelected);
  EXPECT_TRUE(c.CharacterName.empty());
  EXPECT_FALSE(c.CharacterModel);
  EXPECT_TRUE(c.CharacterAttack.empty());
  LevelManager::Levels l;
  EXPECT_EQ(l.Prize, 0);
  EXPECT_EQ(l.LevelTime, 0);
  EXPECT_TRUE(l.Opponents.empty());
  EXPECT_EQ(static_cast<int>(l.LevelType), 0);
  GameManager::TimeSetting t;
  EXPECT_EQ(t.DLColor.a, 0);
}

TEST(CatalogueRecordsTest, SpeciesNamesAsThePlayerReadsThem) {
  using A = LevelManager::OpponentAnimal;
  EXPECT_STREQ(OpponentAnimalName(A::Giraffe), "Giraffe");
  EXPECT_STREQ(OpponentAnimalName(A::Loin), "Loin");
  EXPECT_STREQ(OpponentAnimalName(A::Zebra), "Zebra");
  // A value outside the enumeration gives an empty string and not null, which EXPECT_STREQ would
  // tell apart.
  EXPECT_STREQ(OpponentAnimalName(static_cast<A>(11)), "");
  EXPECT_STREQ(OpponentAnimalName(static_cast<A>(-1)), "");
}

TEST_F(CatalogueOwnersTest, SpeciesIconsFollowTheEnumerationAndRefuseOtherValues) {
  auto* m = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  m->Geraffe = std::make_shared<Sprite>();
  // The result is the address of the manager's own field, not a copy of the icon.
  EXPECT_EQ(m->SpeciesIcon(LevelManager::OpponentAnimal::Giraffe), &m->Geraffe);
  EXPECT_EQ(m->SpeciesIcon(static_cast<LevelManager::OpponentAnimal>(11)), nullptr);
}

TEST_F(CatalogueOwnersTest, TheFirstLevelManagerStaysTheCatalogue) {
  auto* first = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  engine_->Frame(0.02f);
  auto* second = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  engine_->Frame(0.02f);
  EXPECT_EQ(LevelManager::Instance.get(), first);
  EXPECT_FALSE(second->destroyed());
  EXPECT_NE(second->gameObject()->scene(), &engine_->persistentScene());

  // The second manager is still alive here, yet Instance becomes empty instead of passing to it.
  // Only a manager created afterwards takes the free place.
  Destroy(first->gameObject());
  engine_->Frame(0.02f);
  EXPECT_FALSE(LevelManager::Instance);
  auto* third = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
  engine_->Frame(0.02f);
  EXPECT_EQ(LevelManager::Instance.get(), third);
  EXPECT_EQ(third->LevelAt(0), nullptr);
}

}  // namespace
}  // namespace bf::test
