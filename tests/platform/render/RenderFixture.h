// A small offscreen frame (160x90) with a render system, for tests that look at drawn pixels.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/GraphicsDevice.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"

namespace bf::test {

// Gives a test an engine, an offscreen device and a render system joined to it. Tests place
// objects, call Draw and read pixels, often at the spots PixelOf computes.
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kW = 160, kH = 90;

  void SetUp() override {
    // Render settings and quality level are static, so both are put into a known state before and
    // after a test.
    RenderSettings::Reset();
    QualitySettings::SetQualityLevel(2);
    std::string error;
    device = GraphicsDevice::CreateOffscreen(kW, kH, &error);
    // A failure here returns with render still null; GoogleTest then skips the test body but still
    // runs TearDown, which touches only the static settings.
    ASSERT_TRUE(device) << "no OpenGL ES 3 context could be created (Mesa and SDL_VIDEODRIVER=offscreen "
                           "are needed): "
                        << error;
    render = engine.AddSubsystem(std::make_unique<RenderSystem>());
    render->AttachDevice(device.get());
    Camera::SetScreenSize(kW, kH);
  }
  void TearDown() override {
    RenderSettings::Reset();
    QualitySettings::SetQualityLevel(2);
  }

  // A main camera at the origin looking down +Z.
  Camera* MakeCamera(Vector3 at = Vec3::zero) {
    GameObject* g = GameObject::Create("Main Camera");
    g->SetTag("MainCamera");
    g->transform()->SetPosition(at);
    return g->AddComponent<Camera>();
  }
  MeshRenderer* MakeObject(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat, Vector3 at) {
    // The mesh's name has to be read here, before the pointer is moved into the filter below.
    GameObject* g = GameObject::Create(mesh->name);
    g->transform()->SetPosition(at);
    g->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    auto* r = g->AddComponent<MeshRenderer>();
    r->sharedMaterial = std::move(mat);
    return r;
  }
  Bitmap Draw() {
    // Runs a whole engine frame, so each call also moves game time on by 1/60 s.
    engine.Frame(1.0f / 60.0f);
    return render->ReadFrame();
  }
  // Screen pixel of a world point for the main camera.
  static Vector2 PixelOf(Vector3 world) {
    // Goes through the main camera, so MakeCamera has to come first.
    Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  static Color At(const Bitmap& b, Vector2 p) { return b.At(static_cast<int>(p.x), static_cast<int>(p.y)); }

  Engine engine;
  std::unique_ptr<GraphicsDevice> device;
  RenderSystem* render = nullptr;
};

// The weights add up to 1, so a grey of 0.2 has a luma of 0.2.
inline float Luma(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Compares the three channels one by one and leaves alpha out. A NaN channel fails, because its
// comparison is false.
inline ::testing::AssertionResult ColorNear(Color a, Color e, float tol) {
  if (std::abs(a.r - e.r) <= tol && std::abs(a.g - e.g) <= tol && std::abs(a.b - e.b) <= tol)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "colour (" << a.r << ", " << a.g << ", " << a.b << ") is not within " << tol
                                       << " of (" << e.r << ", " << e.g << ", " << e.b << ")";
}
#define EXPECT_COLOR_NEAR(actual, expected, tol) EXPECT_TRUE(::bf::test::ColorNear((actual), (expected), (tol)))

}  // namespace bf::test
