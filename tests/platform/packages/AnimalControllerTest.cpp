#include "platform/packages/AnimalController.h"

#include <gtest/gtest.h>

#include "platform/packages/CreatureAI.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/TerrainCollider.h"
#include "support/EngineFixture.h"

namespace bf {
namespace {

class AnimalControllerTest : public test::EngineFixture {
 protected:
  AnimalController* MakeAnimal(Vector3 at) {
    GameObject* g = Make("Wolf");
    g->transform()->SetPosition(at);
    auto* a = g->AddComponent<AnimalController>();
    a->useKeyboard = false;
    return a;
  }
};

// The animator speed factor and the time scale both scale how far the animal gets and how far
// its animation plays, and nothing else does.
TEST_F(AnimalControllerTest, AnimatorSpeedAndTimeScaleScaleDistanceAndAnimation) {
  struct Case {
    float animatorSpeed, timeScale;
    int frames;
    float expectedFactor;  // against animator speed 1 at time scale 1 for 60 frames
  } cases[] = {
      {1.0f, 1.0f, 60, 1.0f}, {1.5f, 1.0f, 60, 1.5f},  {0.5f, 1.0f, 60, 0.5f},  {0.0f, 1.0f, 60, 0.0f},
      {1.0f, 0.1f, 60, 0.1f}, {1.0f, 0.1f, 600, 1.0f}, {1.5f, 0.1f, 600, 1.5f}, {1.0f, 0.0f, 60, 0.0f},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "animator speed " << c.animatorSpeed << ", time scale "
                                    << c.timeScale);
    Time::SetTimeScale(1);
    AnimalController* a = MakeAnimal(Vector3(x, 0, 0));
    x += 100;  // far from the others
    a->animatorSpeed = c.animatorSpeed;
    a->SetJoystick({0, 1});
    Step();  // awake and started; this frame moves it too
    const Vector3 from = a->transform()->position();
    const float clipFrom = a->animationTime();
    Time::SetTimeScale(c.timeScale);
    Step(c.frames);
    const float moved = glm::length(a->transform()->position() - from);
    EXPECT_NEAR(moved, a->trotSpeed * c.expectedFactor, 0.01f);
    if (c.animatorSpeed > 0 && c.timeScale > 0) {
      EXPECT_EQ(a->currentAnimation(), "Trot");
    }
    EXPECT_NEAR(a->animationTime() - clipFrom, c.expectedFactor, 0.01f);
  }
}

// Forward on the stick is the view's ground heading, whatever the camera's pitch; the animal
// turns to face where it goes and keeps its feet on the terrain.
TEST_F(AnimalControllerTest, MovesAlongTheViewAndFollowsTheGround) {
  engine().AddSubsystem(std::make_unique<PhysicsWorld>());
  GameObject* ground = Make("Terrain");
  ground->transform()->SetPosition({-100, 0, -100});
  // A slope rising 0.1 along +x.
  ground->AddComponent<TerrainCollider>()->SetHeights(2, 2, {0, 20, 0, 20}, {200, 200});
  GameObject* view = Make("View");
  struct Case {
    Vector3 viewEuler;
    Vector2 stick;
    Vector3 expectedDir;
  } cases[] = {
      {{0, 0, 0}, {0, 1}, {0, 0, 1}},   {{30, 90, 0}, {0, 1}, {1, 0, 0}},  // looking down at the animal
      {{0, 90, 0}, {1, 0}, {0, 0, -1}}, {{0, 180, 0}, {0, -1}, {0, 0, 1}},
      {{90, 0, 0}, {0, 1}, {0, 0, 1}},  // straight down: the camera's up gives the heading
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.viewEuler.x << "," << c.viewEuler.y);
    view->transform()->SetRotation(Quat::Euler(c.viewEuler));
    AnimalController* a = MakeAnimal(Vector3(0));
    a->cameraTransform = view->transform();
    a->turnSpeed = 1e6f;
    a->SetJoystick(c.stick);
    Step(3);  // the collision world has the terrain from the first fixed step on
    const Vector3 from = a->transform()->position();
    Step(30);
    const Vector3 d = a->transform()->position() - from;
    EXPECT_NEAR(glm::dot(glm::normalize(Vector3(d.x, 0, d.z)), c.expectedDir), 1.0f, 1e-3f);
    EXPECT_NEAR(glm::dot(a->transform()->forward(), c.expectedDir), 1.0f, 1e-3f);
    const Vector3 p = a->transform()->position();
    EXPECT_NEAR(p.y, (p.x + 100) * 0.1f, 1e-3f);
    Destroy(a->gameObject());
    Step();
  }
}

TEST_F(AnimalControllerTest, StatsClampAndHeldHealthOnlyMovesThroughDamage) {
  AnimalController* a = MakeAnimal(Vector3(0));
  Stat* health = a->stats.Get(StatList::Health);
  ASSERT_NE(health, nullptr);
  ASSERT_NE(a->stats.Get(StatList::Stamina), nullptr);
  EXPECT_EQ(a->stats.Get(2), nullptr);
  EXPECT_EQ(a->stats.Get(-1), nullptr);
  health->SetMaximum(300);
  health->SetValue(300);
  health->constantValue = true;
  health->regeneration = -50;  // a drain that a held value ignores
  Step(60);
  EXPECT_FLOAT_EQ(health->value(), 300);
  a->ReceiveDamage(120, nullptr);
  EXPECT_FLOAT_EQ(health->value(), 180);
  for (float bad : {-5.0f, 0.0f, NAN, INFINITY}) a->ReceiveDamage(bad, nullptr);
  EXPECT_FLOAT_EQ(health->value(), 180);
  health->SetValue(1e9f);
  EXPECT_FLOAT_EQ(health->value(), 300);
}

// Defence cuts each hit taken to 200 / (200 + defence) of it; none, or a defence that is not a
// positive number, takes the hit in full. The damage event reports what was taken.
TEST_F(AnimalControllerTest, DefenceCutsEachHitTaken) {
  struct Case {
    float defence, hit, taken;
  } cases[] = {{0, 40, 40}, {10, 42, 40}, {200, 40, 20}, {600, 40, 10}, {-50, 40, 40}, {NAN, 40, 40},
               {INFINITY, 40, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "defence " << c.defence);
    AnimalController* a = MakeAnimal(Vector3(0));
    Stat* health = a->health();
    health->Reset(100, 100);
    a->defence = c.defence;
    float reported = -1;
    a->OnDamaged.AddListener([&](float d) { reported = d; });
    a->ReceiveDamage(c.hit, nullptr);
    EXPECT_NEAR(health->value(), 100 - c.taken, 1e-3f);
    EXPECT_NEAR(reported, c.taken, 1e-3f);
    Destroy(a->gameObject());
    Step();
  }
}

TEST_F(AnimalControllerTest, RunningSpendsStaminaAndAnEmptyStaminaFallsBackToTrot) {
  AnimalController* a = MakeAnimal(Vector3(0));
  a->SetJoystick({0, 1});
  a->sprint = true;
  a->runStaminaPerSecond = 50;
  Step();
  EXPECT_EQ(a->gait(), Gait::Run);
  ASSERT_GT(StepUntil([&] { return a->stamina()->empty(); }, 200), 0);
  // Out of breath it trots, without stuttering back into a run, until a quarter has come back.
  const int trotted = StepUntil([&] { return a->gait() != Gait::Trot; }, 1000);
  EXPECT_NEAR(trotted * kFrame, 25.0f / a->stamina()->regeneration, 0.1f);
  EXPECT_EQ(a->gait(), Gait::Run);
  a->stamina()->SetValue(0);
  a->stamina()->constantValue = true;  // an endless-stamina animal runs regardless
  Step();
  EXPECT_EQ(a->gait(), Gait::Run);
}

// The death event fires once however the damage arrives: many hits at once, hits after death,
// a listener that hits again from inside the event.
TEST_F(AnimalControllerTest, DeathEventFiresOnce) {
  struct Case {
    const char* name;
    std::vector<float> hits;
  } cases[] = {
      {"one lethal hit", {100}},
      {"overkill", {5000}},
      {"many hits then more after death", {40, 40, 40, 40, 40, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimalController* a = MakeAnimal(Vector3(0));
    int deaths = 0;
    a->OnDeath.AddListener([&] {
      ++deaths;
      a->ReceiveDamage(50, nullptr);
    });
    Step();
    for (float h : c.hits) a->ReceiveDamage(h, nullptr);
    Step(10);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(a->isDead());
    EXPECT_FALSE(a->Bite());
    Destroy(a->gameObject());
    Step();
  }
}

// An attack locks on to the nearest opponent in front, within the cone and its reach, turns the
// animal to it and lands there: never on a nearer one behind, nor on one outside the cone.
TEST_F(AnimalControllerTest, AttacksLockOnToTheNearestOpponentInFront) {
  struct Prey {
    float yaw;  // degrees from the wolf's heading (+z)
    float distance;
  };
  struct Case {
    const char* name;
    std::vector<Prey> prey;
    int hit;              // which prey the bite lands on, -1: none
    float facingAfter;    // the wolf's heading once the attack started
  } cases[] = {
      {"in front beats a nearer one touching behind", {{180, 0.9f}, {0, 2.2f}}, 1, 0},
      {"the nearer of two in front", {{10, 2.3f}, {-20, 1.6f}}, 1, -20},
      {"half right turns the wolf to it", {{45, 1.8f}, {110, 1.4f}}, 0, 45},
      {"outside the cone and not touching: nothing", {{100, 1.5f}}, -1, 0},
      {"only one touching from behind: it is hit", {{180, 0.9f}}, 0, 0},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnimalController* wolf = MakeAnimal(Vector3(x, 0, 0));
    std::vector<CreatureAI*> prey;
    for (const Prey& p : c.prey) {
      GameObject* g = Make("Gazelle");
      const float r = p.yaw * Mathf::Deg2Rad;
      g->transform()->SetPosition(Vector3(x + std::sin(r) * p.distance, 0, std::cos(r) * p.distance));
      auto* ai = g->AddComponent<CreatureAI>();
      ai->ApplyProfile(CreatureProfileFor("Gazelle"));
      ai->animatorSpeed = 0;  // stands still for the test
      prey.push_back(ai);
    }
    x += 100;
    Step();
    ASSERT_TRUE(wolf->Bite());
    float yaw = wolf->transform()->eulerAngles().y;
    if (yaw > 180) yaw -= 360;
    EXPECT_NEAR(yaw, c.facingAfter, 1.0f);
    Step(60);
    for (size_t i = 0; i < prey.size(); ++i)
      EXPECT_EQ(prey[i]->currentHealth < prey[i]->startingHealth, static_cast<int>(i) == c.hit) << "prey " << i;
    Destroy(wolf->gameObject());
    for (CreatureAI* ai : prey) Destroy(ai->gameObject());
    Step();
  }
}

TEST_F(AnimalControllerTest, BiteHitsWhatIsInFrontAndInReachOnly) {
  AnimalController* wolf = MakeAnimal(Vector3(0));
  auto makePrey = [&](Vector3 at) {
    GameObject* g = Make("Gazelle");
    g->transform()->SetPosition(at);
    auto* ai = g->AddComponent<CreatureAI>();
    ai->ApplyProfile(CreatureProfileFor("Gazelle"));
    ai->animatorSpeed = 0;  // stands still for the test
    return ai;
  };
  CreatureAI* ahead = makePrey(Vector3(0, 0, 1.5f));
  CreatureAI* behind = makePrey(Vector3(0, 0, -1.5f));
  CreatureAI* far = makePrey(Vector3(0, 0, 8));
  Step();
  int effects = 0;
  wolf->bite.OnAttackEffect.AddListener([&] { ++effects; });
  ASSERT_TRUE(wolf->Bite());
  EXPECT_FALSE(wolf->Bite());  // one attack at a time
  Step(60);
  EXPECT_LT(ahead->currentHealth, ahead->startingHealth);
  EXPECT_EQ(behind->currentHealth, behind->startingHealth);
  EXPECT_EQ(far->currentHealth, far->startingHealth);
  EXPECT_EQ(effects, 1);

  // Special attacks by position; positions without an attack are refused.
  wolf->specialAttacks.resize(2);
  wolf->specialAttacks[1].damage = 1000;
  int started = -1;
  wolf->OnSpecialAttack.AddListener([&](int p) { started = p; });
  EXPECT_FALSE(wolf->SpecialAttack(2));
  EXPECT_FALSE(wolf->SpecialAttack(-1));
  ASSERT_TRUE(wolf->SpecialAttack(1));
  EXPECT_EQ(started, 1);
  Step(60);
  EXPECT_TRUE(ahead->isDead());
}

}  // namespace
}  // namespace bf
