#include <gtest/gtest.h>

#include <memory>

#include "camera/MyCamera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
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
  GameObject* Tree(const char* name, Vector3 at) {
    GameObject* tree = GameObject::Create(name);
    tree->SetTag("obstacle");
    tree->transform()->SetPosition(at);
    tree->AddComponent<BoxCollider>()->size = {1, 4, 1};
    tree->AddComponent<MeshRenderer>()->sharedMaterial = shared;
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

TEST_F(FollowCameraTest, ALongFrameJumpsStraightToTheGoal) {
  GameObject* tree = Tree("Tree", {0, 0, 10});
  Run(1.1f);
  engine.Frame(0.5f);
  EXPECT_FLOAT_EQ(Opacity(tree), 0.0f);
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

}  // namespace
}  // namespace bf::test
