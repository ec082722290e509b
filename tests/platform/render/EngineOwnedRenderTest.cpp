// Two engines in one process, one nested in the other and one made after: each sees only its own
// cameras, renderers, lights, render settings, quality level and screen size.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"

namespace bf::test {
namespace {

// The pointers are borrowed. Nothing here frees the objects, and the test does not use them once
// the engine they were made in has ended.
struct World {
  Camera* camera;
  MeshRenderer* renderer;
  Light* sun;
};

// No engine is passed in, so everything lands in whichever engine is current at the call. The same
// code can therefore fill the outer and the nested engine.
World Populate() {
  GameObject* c = GameObject::Create("Main Camera");
  c->SetTag("MainCamera");
  GameObject* r = GameObject::Create("Rock");
  r->AddComponent<MeshFilter>()->sharedMesh = Primitives::Cube();
  GameObject* l = GameObject::Create("Sun");
  Light* sun = l->AddComponent<Light>();
  sun->type = LightType::Directional;
  // A braced list is evaluated left to right, so the camera component is added before the mesh
  // renderer.
  return {c->AddComponent<Camera>(), r->AddComponent<MeshRenderer>(), sun};
}

// Uses EXPECT rather than ASSERT, so one leaked value does not hide the others, and the trace says
// which engine was being looked at.
void ExpectClean(const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
  EXPECT_TRUE(Renderer::instances().empty());
  EXPECT_EQ(Light::sun(), nullptr);
  const RenderSettings& s = RenderSettings::Get();
  EXPECT_FALSE(s.fog);
  EXPECT_FALSE(s.skybox);
  // Compared with a default-constructed RenderSettings, so a changed default colour needs no edit
  // here.
  EXPECT_EQ(s.ambientLight, RenderSettings{}.ambientLight);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
  EXPECT_EQ(Camera::screenSize(), Vector2(1280, 720));
}

TEST(EngineOwnedRenderTest, EachEngineSeesOnlyItsOwnRenderState) {
  auto outer = std::make_unique<Engine>();
  ExpectClean("a first engine");
  const World mine = Populate();
  RenderSettings::Get().fog = true;
  RenderSettings::Get().skybox = std::make_shared<Material>(ShaderKind::Sky);
  RenderSettings::Get().sun = mine.sun;
  // Level 0 and 640 x 360 differ from the 2 and 1280 x 720 that ExpectClean wants, so a value
  // shared between engines fails the nested check.
  QualitySettings::SetQualityLevel(0);
  Camera::SetScreenSize(640, 360);
  {
    // The braces matter: the inner engine must end before the outer one's state is checked below.
    Engine inner;
    ExpectClean("an engine nested in a populated one");
    const World theirs = Populate();
    EXPECT_EQ(Camera::main(), theirs.camera);
    EXPECT_EQ(Renderer::instances(), std::vector<Renderer*>{theirs.renderer});
    EXPECT_EQ(Light::sun(), theirs.sun);
    // Written in the inner engine only; the outer one must still show the default ambient colour
    // afterwards.
    RenderSettings::Get().ambientLight = Color::white();
  }
  EXPECT_EQ(Camera::main(), mine.camera) << "the outer engine's lists are untouched by the inner one";
  EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{mine.camera});
  EXPECT_EQ(Renderer::instances(), std::vector<Renderer*>{mine.renderer});
  EXPECT_EQ(Light::sun(), mine.sun);
  EXPECT_TRUE(RenderSettings::Get().fog);
  EXPECT_EQ(RenderSettings::Get().ambientLight, RenderSettings{}.ambientLight);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(Camera::screenSize(), Vector2(640, 360));

  // Switched off, the camera and the sun are no longer live: the lists keep them, the lookups skip them.
  mine.camera->gameObject()->SetActive(false);
  // The sun is disabled as a component, the camera through its whole object, so both ways of
  // switching off are covered. This light is also the one stored in RenderSettings, so being named
  // there must not keep it live.
  mine.sun->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Light::sun(), nullptr);

  outer.reset();
  EXPECT_EQ(Camera::main(), nullptr) << "no engine current: nothing is tracked";
  Engine later;
  ExpectClean("an engine made after another ended");
}

}  // namespace
}  // namespace bf::test
