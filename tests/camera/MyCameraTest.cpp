#include <gtest/gtest.h>

#include <memory>

#include "camera/MyCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace bf::test {
namespace {

class FollowCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    shared = std::make_shared<Material>(ShaderKind::Obstacle);
    shared->SetFloat("_Transparency", 1.0f);
    GameObject* camObject = GameObject::Create("Camera");
    camera = camObject->AddComponent<MyCamera>();
    camera->Rotation.Enable = false;  // the orbit is tested on its own; keep the camera where it is
  }

  // A tree in front of the camera at distance z, or off to the side.
  // `renderer`: 0 none, 1 on the tree, 2 on a model below it.
  GameObject* Tree(const char* name, Vector3 at, int renderer = 1) {
    GameObject* tree = GameObject::Create(name);
    tree->SetTag("obstacle");
    tree->transform()->SetPosition(at);
    tree->AddComponent<BoxCollider>()->size = {1, 4, 1};
    if (renderer == 1) tree->AddComponent<MeshRenderer>()->sharedMaterial = shared;
    if (renderer == 2) GameObject::Create("Model", tree->transform())->AddComponent<MeshRenderer>()->sharedMaterial = shared;
    return tree;
  }
  static float Opacity(GameObject* o) {
    return o->GetComponent<MeshRenderer>()->drawnMaterial()->GetFloat("_Transparency", 1.0f);
  }
  void Run(float seconds, float dt = 0.02f) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) engine.Frame(dt);
  }

  Engine engine;
  std::shared_ptr<Material> shared;
  MyCamera* camera = nullptr;
};

TEST_F(FollowCameraTest, AnObstacleInTheLineOfSightFadesAndComesBack) {
  GameObject* tree = Tree("Tree", {0, 0, 10});
  Run(1.1f);  // the first view check runs after one second
  ASSERT_EQ(camera->obstacle.get(), tree->transform());
  Run(0.5f);
  float faded = Opacity(tree);
  EXPECT_LT(faded, 0.7f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Transparency"), 1.0f);  // the shared material is untouched

  tree->transform()->SetPosition({30, 0, 10});
  Run(1.0f);
  EXPECT_FALSE(camera->hit);
  EXPECT_EQ(camera->obstacle.get(), tree->transform());  // remembered, so it fades back in
  Run(2.0f);
  EXPECT_GT(Opacity(tree), 0.95f);
}

TEST_F(FollowCameraTest, AFrameOfHalfASecondJumpsStraightToTheGoalBothWays) {
  GameObject* tree = Tree("Tree", {0, 0, 10});
  Run(1.1f);
  engine.Frame(0.5f);
  EXPECT_FLOAT_EQ(Opacity(tree), 0.0f);
  tree->transform()->SetPosition({30, 0, 10});
  Run(1.0f);  // the next check sees nothing; the tree eases back a little
  ASSERT_FALSE(camera->hit);
  ASSERT_GT(Opacity(tree), 0.0f);
  ASSERT_LT(Opacity(tree), 1.0f);
  engine.Frame(0.5f);
  EXPECT_FLOAT_EQ(Opacity(tree), 1.0f);
}

TEST_F(FollowCameraTest, EachObstacleFadesThroughItsOwnMaterial) {
  // A tree whose renderer sits on its model below it, one sharing the material out of sight, and
  // an obstacle with nothing to fade.
  GameObject* tree = Tree("Tree", {0, 0, 10}, 2);
  GameObject* other = Tree("Other", {30, 0, 10});
  Run(1.6f);
  auto* model = tree->GetComponentInChildren<MeshRenderer>();
  EXPECT_LT(model->drawnMaterial()->GetFloat("_Transparency", 1.0f), 0.9f);
  EXPECT_FLOAT_EQ(Opacity(other), 1.0f);
  EXPECT_FLOAT_EQ(shared->GetFloat("_Transparency"), 1.0f);

  GameObject* bare = Tree("Rock", {0, 0, 5}, 0);
  Run(1.0f);
  EXPECT_EQ(camera->obstacle.get(), bare->transform());  // remembered, and faded without a fault
}

TEST_F(FollowCameraTest, ViewCheckStartsAfterASecondAndRepeatsAtTheIntervalReadAtStart) {
  camera->RaysCaster.refreshrate = 3.0f;
  GameObject* tree = Tree("Tree", {0, 0, 10});
  Run(0.02f);
  camera->RaysCaster.refreshrate = 0.1f;  // read already: no effect
  Run(0.9f);
  EXPECT_FALSE(camera->obstacle);
  Run(0.2f);
  ASSERT_EQ(camera->hit.get(), tree->transform());
  tree->transform()->SetPosition({30, 0, 10});
  Run(2.7f);  // up to 3.9 s: no check since the one at 1 s
  EXPECT_EQ(camera->hit.get(), tree->transform());
  Run(0.2f);
  EXPECT_FALSE(camera->hit);
}

TEST_F(FollowCameraTest, ANewObstacleLeavesTheOldOnePartlyFaded) {
  GameObject* a = Tree("A", {0, 0, 10});
  Run(1.3f);
  a->transform()->SetPosition({30, 0, 10});
  GameObject* b = Tree("B", {0, 0, 12});
  Run(1.0f);
  ASSERT_EQ(camera->obstacle.get(), b->transform());
  float aNow = Opacity(a);
  Run(0.5f);
  EXPECT_FLOAT_EQ(Opacity(a), aNow);
  EXPECT_LT(Opacity(b), 1.0f);
  EXPECT_GT(aNow, 0.0f);
  EXPECT_LT(aNow, 1.0f);
}

TEST_F(FollowCameraTest, DragOnTheCameraColliderOrbits) {
  camera->OnMouseDrag();
  EXPECT_TRUE(camera->Rotation.drag);
  camera->OnMouseUp();
  EXPECT_FALSE(camera->Rotation.drag);
  camera->SetCanDrag(true);
  EXPECT_TRUE(camera->Rotation.drag);
}

TEST_F(FollowCameraTest, TheOrbitMovesInTheStepItsFrameNames) {
  struct Case {
    everyFrameOptions frame;
    float idleAfterOneFrame;  // 0.02 per call of Move; a 0.1 s frame holds five physics steps
  } cases[] = {{everyFrameOptions::EveryFrame, 0.02f}, {everyFrameOptions::AfterFrame, 0.02f},
               {everyFrameOptions::PhysicsStep, 0.10f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.frame));
    auto* cam = GameObject::Create("Orbiting")->AddComponent<MyCamera>();
    cam->Rotation.Frame = c.frame;
    cam->Rotation.Arrange = false;
    engine.Frame(0.02f);  // Start
    cam->Rotation.idleTimer = 0;
    engine.Frame(0.1f);
    EXPECT_NEAR(cam->Rotation.idleTimer, c.idleAfterOneFrame, 1e-5f);
    Destroy(cam->gameObject());
  }
}

// Taps from the middle of the screen through a main camera looking down +Z.
class TapTest : public ::testing::Test {
 protected:
  static constexpr Vector2 kMiddle{640, 360};

  void SetUp() override {
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    input = engine.AddSubsystem(std::make_unique<InputState>());
    input->SetScreenSize(1280, 720);
    Camera::SetScreenSize(1280, 720);
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->AddComponent<Camera>();
    camera = camObject->AddComponent<MyCamera>();
    home = GameObject::Create("Home")->transform();
    camera->Rotation.targetObject = home;
    // The orbit runs in no step here, so the camera stays where it is and Arrange only changes by taps.
    camera->Rotation.Frame = static_cast<everyFrameOptions>(-1);
    camera->Rotation.Arrange = false;
    camera->RaysCaster.Frame = everyFrameOptions::EveryFrame;
    engine.Frame(0.02f);
  }
  GameObject* Animal(const std::string& tag, int layer, float z = 10, float x = 0) {
    GameObject* g = GameObject::Create("Animal");
    g->SetTag(tag);
    g->SetLayer(layer);
    g->transform()->SetPosition({x, 0, z});
    g->AddComponent<BoxCollider>()->size = {2, 2, 2};
    return g;
  }
  void Tap(Vector2 at = kMiddle) {
    input->TouchBegin(0, at);
    engine.Frame(0.02f);
    input->TouchEnd(0, at);
    engine.Frame(0.02f);
  }

  Engine engine;
  InputState* input = nullptr;
  MyCamera* camera = nullptr;
  Transform* home = nullptr;
};

TEST_F(TapTest, ATapRetargetsOnlyAnObjectWithTheRightTagAndLayer) {
  struct Case {
    int layer;
    const char* Tag;
    int objectLayer;
    const char* objectTag;
    bool retargets;
  } cases[] = {
      {8, "Player", 8, "Player", true},    // the defaults: both must hold
      {8, "Player", 0, "Player", false},   {8, "Player", 8, "Untagged", false},
      {0, "Player", 3, "Player", true},    {0, "Player", 3, "Enemy", false},  // tag only
      {5, "", 5, "Enemy", true},           {5, "", 6, "Enemy", false},        // layer only
      {0, "", 0, "", false},               // neither condition set: nothing ever matches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Tag) + " on " + std::to_string(c.layer));
    camera->RaysCaster.layer = c.layer;
    camera->RaysCaster.Tag = c.Tag;
    camera->Rotation.targetObject = home;
    camera->Rotation.Arrange = false;
    GameObject* animal = Animal(c.objectTag, c.objectLayer);
    Tap();
    EXPECT_EQ(camera->Rotation.targetObject.get() == animal->transform(), c.retargets);
    EXPECT_EQ(camera->Rotation.Arrange, c.retargets);
    Destroy(animal);
    engine.Frame(0.02f);
  }
}

TEST(RaysTest, DefaultsAreLayer8AndTagPlayer) {
  Rays defaults;
  EXPECT_EQ(defaults.layer, 8);
  EXPECT_EQ(defaults.Tag, "Player");
  EXPECT_FLOAT_EQ(defaults.refreshrate, 1.0f);
  EXPECT_EQ(defaults.Frame, everyFrameOptions::PhysicsStep);
}

TEST_F(TapTest, ATapOnTheCurrentTargetChangesNothing) {
  GameObject* animal = Animal("Player", 8);
  Tap();
  ASSERT_EQ(camera->Rotation.targetObject.get(), animal->transform());
  camera->Rotation.Arrange = false;
  Tap();
  EXPECT_EQ(camera->Rotation.targetObject.get(), animal->transform());
  EXPECT_FALSE(camera->Rotation.Arrange);
}

TEST_F(TapTest, OnlyTheFirstTouchCountsAndTheRayEndsAt100Units) {
  GameObject* far = Animal("Player", 8, 120);
  Tap();
  EXPECT_EQ(camera->Rotation.targetObject.get(), home);  // beyond the tap's reach

  GameObject* left = Animal("Player", 8, 10, -4);
  const Vector2 onLeft = Vector2(Camera::main()->WorldToScreenPoint(left->transform()->position()));
  input->TouchBegin(0, {1200, 360});  // the first finger on empty ground
  input->TouchBegin(1, onLeft);
  engine.Frame(0.02f);
  EXPECT_EQ(camera->Rotation.targetObject.get(), home);
  input->TouchEnd(0, {1200, 360});
  input->TouchEnd(1, onLeft);
  engine.Frame(0.02f);

  Tap(onLeft);
  EXPECT_EQ(camera->Rotation.targetObject.get(), left->transform());
  (void)far;
}

TEST_F(TapTest, AClickIsATapToo) {
  GameObject* animal = Animal("Player", 8);
  input->PointerMove(kMiddle);
  input->PointerButton(0, true);
  engine.Frame(0.02f);
  EXPECT_EQ(camera->Rotation.targetObject.get(), animal->transform());
}

}  // namespace
}  // namespace bf::test
