// What the player's attributes and the level's rating do to a fight: the bought damage is the
// bite's, the bought defence cuts each hit taken, and each opponent takes its level's toughness
// (health times it, strikes divided by it) and strikes softer the more opponents share the map.
#include <cmath>

#include "content/OpponentStrength.h"
#include "gameplay/GameplayFixture.h"

namespace bf::test {
namespace {

class OpponentStrengthTest : public GameplayFixture {
 protected:
  AnimalController* Player() { return gm().SpawnedCharacterModel->GetComponent<AnimalController>(); }
};

TEST_F(OpponentStrengthTest, TheBoughtDamageAndDefenceCountInTheHunt) {
  struct Case {
    float damage, defence;
    float bite;   // the bite's damage
    float taken;  // of a strike of 40
  } cases[] = {{25, 10, 25, 40 * 200 / 210.0f}, {140, 200, 140, 20}, {0, 0, 10, 40}, {300, -20, 300, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "damage " << c.damage << ", defence " << c.defence);
    Fresh();
    animals->Characters[0].IsSelected = true;
    animals->Characters[0].CharacterSkills.Damage = c.damage;
    animals->Characters[0].CharacterSkills.Defence = c.defence;
    StartMission({MakeLevel({{Species::Zebra, 1}})});
    AnimalController* a = Player();
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->bite.damage, c.bite);
    const float before = a->health()->value();
    a->ReceiveDamage(40, nullptr);
    EXPECT_NEAR(before - a->health()->value(), c.taken, 1e-3f);
  }
}

TEST_F(OpponentStrengthTest, OpponentsTakeTheirLevelsToughnessAndShareTheirStrikes) {
  const CreatureProfile hyena = CreatureProfileFor("hyena");
  struct Case {
    float difficulty;
    std::vector<std::pair<Species, int>> objectives;
    float toughness;
    int onTheMap;  // opponents the level spawns
  } cases[] = {
      {1, {{Species::Hyena, 1}}, 1, 1},
      {2, {{Species::Hyena, 1}}, 2, 1},
      {4.5f, {{Species::Hyena, 2}, {Species::Loin, 2}}, 4.5f, 6},  // 2 hyenas, then 4 lions
      {0, {{Species::Hyena, 4}}, 1, 4},                            // no rating: designed toughness
      {-3, {{Species::Hyena, 1}}, 1, 1},
      {NAN, {{Species::Hyena, 1}}, 1, 1},
      {1e9f, {{Species::Hyena, 1}}, 20, 1},                        // held to its range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    Fresh();
    LevelManager::Levels level = MakeLevel(c.objectives);
    level.Difficulty = c.difficulty;
    StartMission({level});
    ASSERT_EQ(static_cast<int>(FindObjectsOfType<AI_Relation>().size()), c.onTheMap);
    for (CreatureAI* ai : Opponents(Species::Hyena)) {
      EXPECT_FLOAT_EQ(ai->startingHealth, hyena.health * c.toughness);
      EXPECT_FLOAT_EQ(ai->currentHealth, ai->startingHealth) << "it starts at full health";
      EXPECT_NEAR(ai->damage, hyena.damage / c.toughness / std::sqrt(static_cast<float>(c.onTheMap)), 1e-4f);
      EXPECT_FLOAT_EQ(ai->healthFraction(), 1.0f);
    }
  }
}

// Templates and opponents made outside a mission keep their designed values.
TEST_F(OpponentStrengthTest, OutsideAMissionNothingChanges) {
  GameObject* g = GameObject::Create("Stray");
  auto* ai = g->AddComponent<CreatureAI>();
  ai->ApplyProfile(CreatureProfileFor("lion"));
  auto* strength = g->AddComponent<OpponentStrength>();
  Step();
  EXPECT_FLOAT_EQ(strength->applied, 1);
  EXPECT_FLOAT_EQ(ai->startingHealth, CreatureProfileFor("lion").health);
  EXPECT_FLOAT_EQ(ai->damage, CreatureProfileFor("lion").damage);
}

}  // namespace
}  // namespace bf::test
