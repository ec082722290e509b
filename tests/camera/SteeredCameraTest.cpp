// The mission's camera as the player steers it, with scripted input: drags on the free part of the
// screen, the right stick and pinches turn and zoom it, a finger on the stick or a button does not,
// it drifts back behind a running animal, and it never ends inside scenery, animals or the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "camera/MyCamera.h"
#include "gameplay/GameplayFixture.h"
#include "platform/engine/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/render/Camera.h"

namespace bf::test {
namespace {

float Yaw(Vector3 v) { return std::atan2(v.x, v.z) * Mathf::Rad2Deg; }

// The camera's yaw round the animal: 0 when it looks along the world's z axis.
float ViewYaw(const Transform* camera, const Transform* animal) {
  return Yaw(animal->position() - camera->position());
}

class SteeredCameraTest : public GameplayFixture {
 protected:
  void SetUp() override {
    GameplayFixture::SetUp();
    PlayerPrefs::SetInt("anim", 1);  // the first mission's fly-over has been seen
    StartMission({MakeLevel({{Species::Gazelle, 1}})});
    Click("MissionObjectivePanel", "Panel/ContinueButton");
    camera = FindObjectOfType<MyCamera>();
    ASSERT_TRUE(camera);
    animal = gm().SpawnedCharacterModel->transform();
    in = Input::state();
    // The touch controls are shown as on a phone, so that fingers can land on them.
    if (gm().MobileCanvas) gm().MobileCanvas->SetActive(true);
    for (CreatureAI* ai : Opponents(Species::Gazelle)) ai->transform()->SetPosition(animal->position() + Vector3(60, 0, 60));
    StepSeconds(3);  // the camera eases into place behind the animal
  }
  float View() const { return ViewYaw(camera->transform(), animal); }
  Vector2 Centre(const std::string& name) {
    GameObject* g = GameObject::Find(name);
    EXPECT_TRUE(g) << name;
    if (!g) return {0, 0};
    EventSystem::current()->UpdateLayout();
    Rect r = EventSystem::current()->ScreenRect(g->rectTransform());
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // A press at `from` dragged `by` pixels over half a second, then released.
  enum class Pointer { Mouse, Finger };
  void Drag(Pointer p, Vector2 from, Vector2 by) {
    if (p == Pointer::Mouse) {
      in->PointerMove(from);
      Step();
      in->PointerButton(0, true);
    } else {
      in->TouchBegin(3, from);
    }
    Step();
    for (int i = 1; i <= 25; ++i) {
      Vector2 at = from + by * (i / 25.0f);
      if (p == Pointer::Mouse) in->PointerMove(at);
      else in->TouchMove(3, at);
      Step();
    }
    if (p == Pointer::Mouse) in->PointerButton(0, false);
    else in->TouchEnd(3, from + by);
    Step();
  }

  MyCamera* camera = nullptr;
  Transform* animal = nullptr;
  InputState* in = nullptr;
};

TEST_F(SteeredCameraTest, StartsBehindTheAnimal) {
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(View(), Yaw(animal->forward()))), 15.0f);
}

TEST_F(SteeredCameraTest, ADragOnTheFreeScreenOrTheRightStickOrbits) {
  struct Case {
    const char* how;
    int kind;  // 0 mouse, 1 finger, 2 right stick
  };
  for (Case c : {Case{"mouse drag", 0}, Case{"finger drag", 1}, Case{"right stick", 2}}) {
    SCOPED_TRACE(c.how);
    const float before = View();
    if (c.kind == 2) {
      in->PadAxisValue(PadAxis::RightX, 1.0f);
      StepSeconds(0.5f);
      in->PadAxisValue(PadAxis::RightX, 0.0f);
      Step();
    } else {
      Drag(c.kind == 0 ? Pointer::Mouse : Pointer::Finger, {640, 520}, {200, 0});
    }
    StepSeconds(0.5f);
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(before, View())), 30.0f);
  }
}

TEST_F(SteeredCameraTest, AFingerOnTheStickOrAButtonDoesNotOrbit) {
  // The stick moves the animal, so the orbit's own yaw is compared, without the drift behind it.
  camera->Rotation.followBehind = false;
  for (const char* widget : {"Joystick", "BiteButton"}) {
    SCOPED_TRACE(widget);
    const Vector2 before = camera->Rotation.RoationMinMax;
    Drag(Pointer::Finger, Centre(widget), {150, 60});
    StepSeconds(0.3f);
    EXPECT_NEAR(camera->Rotation.RoationMinMax.x, before.x, 0.01f);
    EXPECT_NEAR(camera->Rotation.RoationMinMax.y, before.y, 0.01f);
  }
}

TEST_F(SteeredCameraTest, APinchZoomsOutAndSpreadingTheFingersZoomsIn) {
  const float start = camera->Rotation.desiredDistance;
  auto fingers = [&](float halfSpan) {
    in->TouchMove(5, {600 - halfSpan, 400});
    in->TouchMove(6, {600 + halfSpan, 400});
    Step();
  };
  in->TouchBegin(5, {400, 400});
  in->TouchBegin(6, {800, 400});
  Step();
  for (int i = 1; i <= 20; ++i) fingers(200.0f - 9 * i);  // pinched together: farther
  const float pinched = camera->Rotation.desiredDistance;
  for (int i = 1; i <= 30; ++i) fingers(20.0f + 10 * i);  // spread: closer
  in->TouchEnd(5, {300, 400});
  in->TouchEnd(6, {900, 400});
  Step();
  EXPECT_GT(pinched, start + 1.0f);
  EXPECT_LT(camera->Rotation.desiredDistance, pinched - 1.0f);
}

TEST_F(SteeredCameraTest, RunningTowardsTheScreenTurnsTheCameraRoundBehindTheAnimal) {
  in->KeyDown(KeyCode::S);
  in->KeyDown(KeyCode::LeftShift);
  StepSeconds(0.6f);
  const float runHeading = Yaw(animal->forward());
  // At first the animal shows its face.
  EXPECT_GT(std::fabs(Mathf::DeltaAngle(View(), runHeading)), 120.0f);
  StepSeconds(5);
  // The camera came round behind it, and the animal kept running the way it set off.
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(View(), Yaw(animal->forward()))), 30.0f);
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(runHeading, Yaw(animal->forward()))), 30.0f);
  in->KeyUp(KeyCode::S);
  in->KeyUp(KeyCode::LeftShift);
}

// A held key keeps its heading while the camera swings round; a key added later is read from the
// view as it is then, so that the player steers by what is on the screen.
TEST_F(SteeredCameraTest, AKeyAddedToAHeldMoveIsReadFromTheViewAsItIsThen) {
  const float start = View();
  in->KeyDown(KeyCode::D);
  StepSeconds(5);
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(Yaw(animal->forward()), start + 90)), 25.0f) << "right of the first view";
  const float view = View();
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(view, start + 90)), 30.0f) << "the camera came round behind";
  in->KeyDown(KeyCode::W);
  StepSeconds(1.5f);
  // Forward and right of the view the player sees now, not of the view when D went down.
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(Yaw(animal->forward()), view + 45)), 25.0f);
  in->KeyUp(KeyCode::W);
  in->KeyUp(KeyCode::D);
}

TEST_F(SteeredCameraTest, AnOrbitedCameraStaysWhileTheAnimalStandsAndComesBackOnceItRuns) {
  Drag(Pointer::Mouse, {640, 520}, {220, 0});
  StepSeconds(3);
  const float orbited = View();
  EXPECT_GT(std::fabs(Mathf::DeltaAngle(orbited, Yaw(animal->forward()))), 40.0f);  // standing: left where it was put
  in->KeyDown(KeyCode::W);
  StepSeconds(5);
  in->KeyUp(KeyCode::W);
  EXPECT_LT(std::fabs(Mathf::DeltaAngle(View(), Yaw(animal->forward()))), 25.0f);
}

// The camera against what it could sink into, on a scene of its own: a target on flat ground at
// the origin looking along +z, so that the camera wants to stand 7 units behind it.
class CameraClearanceTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void Reset() {
    engine.reset();
    engine = std::make_unique<Engine>();
    engine->AddSubsystem(std::make_unique<PhysicsWorld>());
    target = GameObject::Create("Target");
    target->SetTag("Player");
    target->transform()->SetPosition({0, 0, 0});
  }
  void Ground(float slopeBehind) {
    // 80 x 80 units, rising by `slopeBehind` per unit behind the target (negative z).
    constexpr int kRes = 41;
    std::vector<float> h(kRes * kRes);
    for (int z = 0; z < kRes; ++z)
      for (int x = 0; x < kRes; ++x) {
        const float worldZ = -40.0f + 80.0f * z / (kRes - 1);
        h[static_cast<size_t>(z * kRes + x)] = worldZ < 0 ? -worldZ * slopeBehind : 0;
      }
    GameObject* g = GameObject::Create("Ground");
    g->transform()->SetPosition({-40, 0, -40});
    g->AddComponent<TerrainCollider>()->SetHeights(kRes, kRes, h, {80, 80});
  }
  GameObject* Box(const char* name, const char* tag, Vector3 at, Vector3 size) {
    GameObject* g = GameObject::Create(name);
    if (*tag) g->SetTag(tag);
    g->transform()->SetPosition(at);
    g->AddComponent<BoxCollider>()->size = size;
    return g;
  }
  MyCamera* Camera() {
    GameObject* c = GameObject::Create("Main Camera");
    c->transform()->SetPosition({0, 2, -7});
    auto* cam = c->AddComponent<MyCamera>();
    cam->playerSteers = true;
    cam->Rotation.useCurrentLoc = false;
    cam->Rotation.RoationMinMax = {0, 5};
    cam->Rotation.targetOffset = {0, -1, 0};
    cam->Rotation.Frame = everyFrameOptions::AfterFrame;
    cam->RaysCaster.refreshrate = 0.25f;
    return cam;
  }
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 0.02f) engine->Frame(0.02f);
  }

  std::unique_ptr<Engine> engine;
  GameObject* target = nullptr;
};

TEST_F(CameraClearanceTest, TheCameraNeverEndsInsideAnythingAndFadesWhatOnlyStandsBetween) {
  struct Case {
    const char* setUp;
    int kind;  // 0 tree at the wanted spot, 1 rock between, 2 tree between, 3 animal at the spot, 4 hill behind
    bool pulledIn;
  };
  for (Case c : {Case{"tree where the camera wants to be", 0, true}, Case{"rock between", 1, true},
                 Case{"tree only between", 2, false}, Case{"animal where the camera wants to be", 3, true},
                 Case{"hill rising behind", 4, true}}) {
    SCOPED_TRACE(c.setUp);
    Reset();
    Ground(c.kind == 4 ? 0.6f : 0.0f);
    GameObject* thing = nullptr;
    if (c.kind == 0) thing = Box("Tree", "obstacle", {0, 0, -7}, {1.2f, 8, 1.2f});
    if (c.kind == 1) thing = Box("Rock", "", {0, 0, -3.5f}, {3, 6, 1});
    if (c.kind == 2) thing = Box("Tree", "obstacle", {0, 0, -3.5f}, {0.8f, 8, 0.8f});
    if (c.kind == 3) {
      thing = GameObject::Create("Hyena");
      thing->transform()->SetPosition({0, 1.5f, -7});
      thing->AddComponent<CapsuleCollider>();
      thing->GetComponent<CapsuleCollider>()->radius = 0.8f;
      thing->GetComponent<CapsuleCollider>()->height = 3.0f;
    }
    MyCamera* cam = Camera();
    Run(4);
    const Vector3 at = cam->transform()->position();
    const Vector3 pivot{0, 1, 0};
    if (thing) {
      for (Collider* o : Physics::OverlapSphere(at, 0.2f)) {
        EXPECT_NE(o->gameObject(), thing) << "the camera is inside " << thing->name();
      }
    }
    float ground = 0;
    ASSERT_TRUE(Physics::TerrainHeight(at.x, at.z, ground));
    EXPECT_GE(at.y, ground + 0.2f);
    const float distance = glm::length(at - pivot);
    if (c.pulledIn) EXPECT_LT(distance, 6.5f);
    else EXPECT_GT(distance, 6.5f);
    if (c.kind == 2) {
      EXPECT_EQ(cam->obstacle.get(), thing->transform());  // faded instead
    }
  }
}

}  // namespace
}  // namespace bf::test
