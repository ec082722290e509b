// The follow camera behind an animal with a tree in the line of sight, as drawn: the tree fades
// until the animal shows through it. Set BRAKENFELL_SCREENSHOTS to keep the frame as obstacle-fade.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "camera/MyCamera.h"
#include "content/art/MeshBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "support/Screenshots.h"

namespace bf::test {
namespace {

// Builds a lit clearing, draws it offscreen and hands frames back as bitmaps, so that the fade can
// be judged by pixel colour as well as by the material's value. The tree is the one object with a
// collider, which leaves the camera's view check nothing else to hit.
class ObstacleFadePictureTest : public ::testing::Test {
 protected:
  // The device and Camera::SetScreenSize both take this size, so a point projected to the screen
  // can be used directly as a pixel position in the bitmap.
  static constexpr int kW = 640, kH = 360;

  void SetUp() override {
    RenderSettings::Reset();
    QualitySettings::SetQualityLevel(2);
    std::string error;
    device = GraphicsDevice::CreateOffscreen(kW, kH, &error);
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body but still runs
    // TearDown, which copes with an empty device.
    ASSERT_TRUE(device) << "no OpenGL ES 3 context (Mesa and SDL_VIDEODRIVER=offscreen are needed): " << error;
    engine.AddSubsystem(std::make_unique<PhysicsWorld>());
    render = engine.AddSubsystem(std::make_unique<RenderSystem>());
    // The render system gets a plain pointer, while the fixture keeps ownership of the device.
    render->AttachDevice(device.get());
    Camera::SetScreenSize(kW, kH);

    auto sky = std::make_shared<Material>(ShaderKind::Sky, Color(0.36f, 0.56f, 0.86f));
    sky->secondaryColor = Color(0.86f, 0.9f, 0.94f);
    RenderSettings::Get().skybox = sky;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quat::LookRotation(Vector3(0.4f, -0.8f, 0.5f)));
    sun->AddComponent<Light>();

    Place("Ground", Primitives::Plane(80, 8, Color(0.42f, 0.56f, 0.28f)), std::make_shared<Material>(ShaderKind::Lit), {0, 0, 0});
    wolf = Place("Wolf", WolfMesh(), std::make_shared<Material>(ShaderKind::Lit), {0, 0, 10});
    wolf->transform()->SetEulerAngles({0, 35, 0});
    // Tag and layer match the defaults of the camera's tap settings, Player and 8.
    wolf->SetTag("Player");
    wolf->SetLayer(8);

    // Scenery around the clearing, and the one tree that stands in the line of sight.
    const Vector3 around[] = {{-5, 0, 14}, {4.5f, 0, 16}, {-8, 0, 22}, {7, 0, 24}, {1, 0, 28}, {-3, 0, 30}, {9, 0, 11}, {-9.5f, 0, 9}};
    // Place adds a mesh and a renderer but no collider, so these pines and the rocks below are
    // there for the picture and cannot become the camera's obstacle.
    for (const Vector3& at : around) Place("Pine", TreeMesh(), std::make_shared<Material>(ShaderKind::Lit), at);
    const Vector3 rocks[] = {{2.2f, 0, 11.5f}, {-1.8f, 0, 12.5f}, {3.5f, 0, 8}};
    for (const Vector3& at : rocks)
      Place("Rock", Primitives::Sphere(0.5f, 7, Color(0.55f, 0.53f, 0.5f)), std::make_shared<Material>(ShaderKind::Lit), at)
          ->transform()->SetLocalScale({1.2f, 0.6f, 0.9f});
    RenderSettings::Get().fog = true;
    RenderSettings::Get().fogColor = Color(0.8f, 0.86f, 0.92f);
    RenderSettings::Get().fogDensity = 0.02f;

    // Stands between the camera's start at z = 2 and the wolf at z = 10. A line from there to the
    // wolf's body passes the tree about 1.24 units up, where the lowest tier of needles hides what
    // is behind it.
    tree = Place("Tree", TreeMesh(), std::make_shared<Material>(ShaderKind::Obstacle), {0, 0, 7.5f});
    tree->SetTag("obstacle");
    auto* box = tree->AddComponent<BoxCollider>();
    // With its centre at 2.8 the box reaches from the ground to 5.6, just short of the treetop at
    // 5.8.
    box->size = {2.4f, 5.6f, 2.4f};
    box->center = {0, 2.8f, 0};
    // Starts the tree opaque. The fade must not write to this shared material, which the test
    // checks at its end.
    tree->GetComponent<MeshRenderer>()->sharedMaterial->SetFloat("_Transparency", 1.0f);

    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform()->SetPosition({0, 2, 2});
    camObject->transform()->SetEulerAngles({20, 0, 0});
    camObject->AddComponent<Camera>()->clearFlags = CameraClearFlags::Skybox;
    follow = camObject->AddComponent<MyCamera>();
    follow->Rotation.targetObject = wolf->transform();
    follow->Rotation.idleRotation = false;  // stay behind the animal for the picture
  }
  void TearDown() override {
    // The render settings outlive the fixture, so the sky and fog set here would otherwise leak
    // into later tests.
    RenderSettings::Reset();
    device.reset();
  }

  GameObject* Place(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, Vector3 at) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(at);
    g->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    g->AddComponent<MeshRenderer>()->sharedMaterial = std::move(material);
    return g;
  }
  // Modelled facing +z, with the muzzle ending at z = 1.45 and the tail at -1.35, so the object's
  // yaw is also the animal's heading. The colour set last holds for the shapes that follow, which
  // makes the ears pale.
  static std::shared_ptr<Mesh> WolfMesh() {
    art::MeshBuilder b;
    const Color fur(0.45f, 0.44f, 0.47f), pale(0.78f, 0.76f, 0.74f);
    b.SetColor(fur);
    // The body's centre is 0.9 units up, the same height the test projects to find its pixel.
    // Change both together.
    b.Ellipsoid({0, 0.9f, 0}, {0.36f, 0.38f, 0.8f}, 10, 6);
    b.Ellipsoid({0, 1.25f, 0.85f}, {0.26f, 0.26f, 0.3f}, 8, 5);
    for (float x : {-0.18f, 0.18f})
      for (float z : {-0.5f, 0.5f}) b.Box({x, 0.38f, z}, {0.12f, 0.76f, 0.14f});
    b.Cone({0, 0.95f, -0.75f}, {0, 0.7f, -1.35f}, 0.12f, 6);
    b.Cone({0, 1.2f, 1.1f}, {0, 1.12f, 1.45f}, 0.14f, 6);  // muzzle
    b.SetColor(pale);
    b.Blade({-0.16f, 1.42f, 0.8f}, {-0.04f, 1.45f, 0.8f}, {-0.12f, 1.7f, 0.76f}, 0.03f);
    b.Blade({0.04f, 1.45f, 0.8f}, {0.16f, 1.42f, 0.8f}, {0.12f, 1.7f, 0.76f}, 0.03f);
    return b.Finish("Wolf", Vec3::zero, [](Vector3) { return Vector2(0, 0); }, Vector2(0, 0));
  }
  static std::shared_ptr<Mesh> TreeMesh() {
    art::MeshBuilder b;
    const Color bark(0.36f, 0.23f, 0.13f);
    b.Loft({{{0, 0, 0}, 0.3f, 0.3f, bark}, {{0, 1.6f, 0}, 0.22f, 0.22f, bark}}, 7);
    // One colour per tier, so the array must hold as many entries as the loop below has steps.
    const Color needles[] = {Color(0.12f, 0.32f, 0.16f), Color(0.15f, 0.38f, 0.18f), Color(0.18f, 0.44f, 0.2f)};
    for (int tier = 0; tier < 3; ++tier) {
      b.SetColor(needles[tier]);
      // The tiers overlap to close the gaps: the first runs from 1.0 to 3.4 with radius 1.6, the
      // second from 2.2 to 4.6 with 1.25, the third from 3.4 to 5.8 with 0.9.
      b.Cone({0, 1.0f + tier * 1.2f, 0}, {0, 3.4f + tier * 1.2f, 0}, 1.6f - tier * 0.35f, 8);
    }
    return b.Finish("Tree", Vec3::zero, [](Vector3) { return Vector2(0, 0); }, Vector2(0, 0));
  }
  Bitmap Frame(float dt = 1.0f / 60.0f) {
    engine.Frame(dt);
    return render->ReadFrame();
  }
  float Opacity() const {
    // Reads the material actually drawn, since the shared one stays at 1 throughout the fade.
    return tree->GetComponent<MeshRenderer>()->drawnMaterial()->GetFloat("_Transparency", 1.0f);
  }

  Engine engine;
  std::unique_ptr<GraphicsDevice> device;
  RenderSystem* render = nullptr;
  GameObject* wolf = nullptr;
  GameObject* tree = nullptr;
  MyCamera* follow = nullptr;
};

TEST_F(ObstacleFadePictureTest, ATreeBetweenCameraAndAnimalFadesUntilTheAnimalShows) {
  // Where the animal's body is drawn once the camera has settled behind it.
  for (int n = 0; n < 50; ++n) engine.Frame(1.0f / 60.0f);
  // Fifty frames last about 0.83 s. That is enough for the camera to settle, yet short of the
  // first view check after one second, so the tree is still opaque for the picture taken next.
  ASSERT_FALSE(follow->Rotation.Arrange);
  const Vector3 body = Camera::main()->WorldToScreenPoint(wolf->transform()->position() + Vector3(0, 0.9f, 0));
  // The pixel is worked out once and used for both pictures, which is valid because the camera and
  // the wolf stand still from here on.
  const int bx = static_cast<int>(body.x), by = static_cast<int>(body.y);
  Bitmap before = Frame();
  const Color blocked = before.At(bx, by);
  EXPECT_GT(blocked.g, blocked.r + 0.05f);  // needles, not grey fur
  EXPECT_FLOAT_EQ(Opacity(), 1.0f);

  while (!follow->obstacle) Frame();
  ASSERT_EQ(follow->obstacle.get(), tree->transform());
  while (Opacity() > 0.3f) Frame();
  Bitmap faded = Frame();
  const Color through = faded.At(bx, by);
  // Green minus red tells needles from fur whatever the brightness. In plain mesh colours the
  // lowest needles give 0.32 - 0.12 = 0.20 and the fur 0.44 - 0.45 = -0.01, so the difference
  // shrinks as the fur comes through.
  EXPECT_LT(through.g - through.r, (blocked.g - blocked.r) * 0.5f);  // the grey animal shows through
  EXPECT_FLOAT_EQ(tree->GetComponent<MeshRenderer>()->sharedMaterial->GetFloat("_Transparency"), 1.0f);

  // The colour checks above do not stop the test when they fail, so the frame is still kept to
  // show what went wrong.
  KeepScreenshot("obstacle-fade.png", faded);
}

}  // namespace
}  // namespace bf::test
