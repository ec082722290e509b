#include "platform/render/RenderSystem.h"

#include "platform/render/BlobShadow.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Texture.h"
#include "platform/render/RenderFixture.h"
#include "support/TempDir.h"

namespace bf::test {
namespace {

// In both colours blue exceeds red by at least 0.4 and is 0.9 or more, so the sky checks below
// hold for any mix of the two, wherever the gradient is sampled.
const Color kZenith{0.1f, 0.3f, 0.9f}, kHorizon{0.6f, 0.8f, 1.0f};

std::shared_ptr<Material> Sky() {
  auto m = std::make_shared<Material>(ShaderKind::Sky, kZenith);
  m->secondaryColor = kHorizon;
  return m;
}

// A light travelling to +X (from the left of the view), a little downwards.
Light* MakeSun() {
  GameObject* g = GameObject::Create("Sun");
  g->transform()->SetRotation(Quat::LookRotation(Vector3(1, -0.3f, 0)));
  return g->AddComponent<Light>();
}

class RenderSystemTest : public RenderFixture {};

// One frame with every layer: sky, a lit cube turned 45 degrees (left face towards the sun), a
// half-transparent red quad over part of the cube, and UI quads over everything.
TEST_F(RenderSystemTest, LayersComposeInOrder) {
  RenderSettings::Get().skybox = Sky();
  RenderSettings::Get().ambientLight = {0.2f, 0.2f, 0.2f};
  MakeCamera();
  MakeSun();
  MeshRenderer* cube = MakeObject(Primitives::Cube(Vector3(2)), std::make_shared<Material>(ShaderKind::Lit), {0, 0, 5});
  cube->transform()->SetEulerAngles({0, 45, 0});
  auto glass = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0, 0.5f));
  MeshRenderer* quad = MakeObject(Primitives::Quad(), glass, {0.6f, -0.4f, 3.5f});
  quad->transform()->SetLocalScale({0.5f, 0.5f, 1});

  const Bitmap bare = Draw();  // the scene before any UI is drawn over it
  ASSERT_FALSE(bare.empty());

  auto glyph = std::make_shared<Texture>(2, 1, Color::clear());
  glyph->SetPixel(0, 0, Color::white());  // left half ink, right half transparent, like a text atlas cell
  glyph->filterLinear = false;
  glyph->Apply();
  render->AddOverlayProvider([&](DrawList2D& ui) {
    ui.quads.push_back({Rect{2, 2, 20, 10}, nullptr, Rect{0, 0, 1, 1}, Color::yellow()});
    ui.quads.push_back({Rect{60, 40, 40, 10}, glyph.get(), Rect{0, 0, 1, 1}, Color::green()});
  });

  Bitmap f = Draw();
  ASSERT_FALSE(f.empty());

  const Color sky = f.At(5, 85);
  EXPECT_GT(sky.b, 0.6f);
  EXPECT_GT(sky.b, sky.r + 0.2f);
  EXPECT_GT(f.At(5, 85).b, 0.0f);

  // Points on the two visible faces of the cube (its corner faces the camera).
  const Vector2 litPt = PixelOf({-0.55f, 0.5f, 5 - 0.8f}), darkPt = PixelOf({0.55f, 0.5f, 5 - 0.8f});
  const Color lit = At(f, litPt), dark = At(f, darkPt);
  EXPECT_GT(Luma(lit), Luma(dark) + 0.3f) << "the face towards the sun is brighter";
  EXPECT_NEAR(Luma(dark), 0.2f, 0.05f) << "the face away from the sun shows the ambient light only";

  // Over the dark face the half-transparent red mixes with what is behind it.
  const Color mixed = At(f, PixelOf({0.6f, -0.4f, 3.5f}));
  const Color behind = At(f, PixelOf({0.55f, -0.1f, 5 - 0.8f}));
  EXPECT_COLOR_NEAR(mixed, (Color(1, 0, 0) * 0.5f + behind * 0.5f), 0.04f);

  EXPECT_COLOR_NEAR(f.At(5, 5), Color::yellow(), 0.02f);
  EXPECT_COLOR_NEAR(f.At(65, 45), Color::green(), 0.02f) << "ink of the glyph, tinted";
  EXPECT_COLOR_NEAR(f.At(95, 45), bare.At(95, 45), 0.02f) << "the glyph's transparent half leaves the scene";

  const RenderStats& s = render->stats();
  EXPECT_EQ(s.renderersDrawn, 2);
  EXPECT_EQ(s.triangles, 1 + 12 + 2 + 4) << "sky, cube, quad, two UI quads";
  EXPECT_EQ(s.drawCalls, 1 + 2 + 2);
}

TEST_F(RenderSystemTest, BlendedObjectsDrawBackToFront) {
  MakeCamera()->clearFlags = CameraClearFlags::SolidColor;
  Camera::main()->backgroundColor = Color::black();
  // The near one is created first, so drawing in creation order would be wrong.
  MakeObject(Primitives::Quad(), std::make_shared<Material>(ShaderKind::Transparent, Color(1, 0, 0, 0.5f)), {0, 0, 2});
  MakeObject(Primitives::Quad(), std::make_shared<Material>(ShaderKind::Particle, Color(0, 1, 0, 0.5f)), {0, 0, 4});
  RenderSettings::Get().ambientLight = Color::white();  // the transparent shader is lit: make it full bright
  Bitmap f = Draw();
  EXPECT_COLOR_NEAR(f.At(80, 45), Color(0.5f, 0.25f, 0), 0.03f);
}

TEST_F(RenderSystemTest, ObstacleOpacityComesFromTransparency) {
  struct Case {
    float transparency;
    float expectRed;
  };
  for (Case c : {Case{1.0f, 1.0f}, Case{0.25f, 0.25f}, Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(c.transparency);
    Engine fresh;
    auto* rs = fresh.AddSubsystem(std::make_unique<RenderSystem>());
    rs->AttachDevice(device.get());
    MakeCamera()->clearFlags = CameraClearFlags::SolidColor;
    Camera::main()->backgroundColor = Color::black();
    RenderSettings::Get().ambientLight = Color::white();
    auto m = std::make_shared<Material>(ShaderKind::Obstacle, Color(1, 0, 0));
    m->SetFloat("_Transparency", c.transparency);
    MakeObject(Primitives::Quad(), m, {0, 0, 2});
    fresh.Frame(1.0f / 60);
    EXPECT_NEAR(rs->ReadFrame().At(80, 45).r, c.expectRed, 0.02f);
  }
}

TEST_F(RenderSystemTest, ViewportRectLimitsTheCamera) {
  Camera* cam = MakeCamera();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = {0, 1, 0};
  // The right half of the 160 pixel frame: x from 80 to 160, with its middle at 120. Pixel 79 is
  // the last one outside, and it stays black because the green clear is held to the viewport too.
  cam->rect = {0.5f, 0, 0.5f, 1};
  MakeObject(Primitives::Cube(), std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0)), {0, 0, 4});
  Bitmap f = Draw();
  EXPECT_COLOR_NEAR(f.At(10, 45), Color::black(), 0.01f) << "outside the viewport";
  EXPECT_COLOR_NEAR(f.At(79, 45), Color::black(), 0.01f);
  EXPECT_COLOR_NEAR(f.At(125, 80), Color(0, 1, 0), 0.01f);
  EXPECT_COLOR_NEAR(f.At(120, 45), Color(1, 0, 0), 0.01f) << "the cube is centred in the viewport";
  // The screen centre is the viewport's left edge: a ray from it leans left.
  EXPECT_LT(cam->ScreenPointToRay({80, 45, 0}).direction.x, -0.2f);
  // ScreenPointToRay takes pixels of the whole screen, not of the viewport, so x = 120 is the
  // point straight ahead.
  EXPECT_NEAR(cam->ScreenPointToRay({120, 45, 0}).direction.z, 1.0f, 1e-4f);
}

TEST_F(RenderSystemTest, LinearFogReplacesFarColour) {
  MakeCamera()->clearFlags = CameraClearFlags::SolidColor;
  RenderSettings::Get().fog = true;
  RenderSettings::Get().fogMode = FogMode::Linear;
  RenderSettings::Get().fogColor = {0.3f, 0.6f, 0.1f};
  RenderSettings::Get().fogStartDistance = 0;
  RenderSettings::Get().fogEndDistance = 2;
  MakeObject(Primitives::Cube(), std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0)), {0, 0, 4});
  EXPECT_COLOR_NEAR(Draw().At(80, 45), RenderSettings::Get().fogColor, 0.02f);
}

TEST_F(RenderSystemTest, TextureChangesAreUploadedAgain) {
  auto tex = std::make_shared<Texture>(1, 1, Color::red());
  render->AddOverlayProvider([&](DrawList2D& ui) { ui.quads.push_back({Rect{0, 0, 160, 90}, tex.get()}); });
  EXPECT_COLOR_NEAR(Draw().At(80, 45), Color::red(), 0.01f);
  // The texture object stays the same and only its content changes, so a renderer that looked at
  // identity alone would go on showing red.
  tex->SetPixel(0, 0, Color(0, 0, 1));
  tex->Apply();
  EXPECT_COLOR_NEAR(Draw().At(80, 45), Color(0, 0, 1), 0.01f);

  // A texture last drawn by another device is uploaded anew, not bound by a stale name.
  render->AttachDevice(nullptr);
  // The render system lets go of the device before it is destroyed. Texture names belong to one GL
  // context, so a name kept from the old one could mean nothing, or another texture, in the new
  // one. The pixels have not changed since the last upload, so the change of device alone has to
  // trigger the next.
  device.reset();
  std::string error;
  device = GraphicsDevice::CreateOffscreen(kW, kH, &error);
  ASSERT_TRUE(device) << error;
  render->AttachDevice(device.get());
  EXPECT_COLOR_NEAR(Draw().At(80, 45), Color(0, 0, 1), 0.01f);
}

// UI pictures get their mipmaps only once drawn smaller than their texels, and keep them after.
// Stripes of one white and three black texels: a quarter-size draw reads the chain's mean (a
// quarter grey), where sampling the full-size image alone would fall between two black texels.
TEST_F(RenderSystemTest, PicturesDrawnSmallerAreSampledFromTheirMipmaps) {
  auto stripes = std::make_shared<Texture>(64, 64, Color::black());
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; x += 4) stripes->SetPixel(x, y, Color::white());
  stripes->Apply();
  float size = 64;
  render->AddOverlayProvider([&](DrawList2D& ui) { ui.quads.push_back({Rect{0, 0, size, size}, stripes.get()}); });
  Bitmap full = Draw();
  EXPECT_COLOR_NEAR(full.At(0, 10), Color::white(), 0.01f) << "drawn at its size: the texels themselves";
  EXPECT_COLOR_NEAR(full.At(1, 10), Color::black(), 0.01f);
  size = 16;
  EXPECT_COLOR_NEAR(Draw().At(5, 5), Color(0.25f, 0.25f, 0.25f), 0.03f) << "first drawn smaller after a full-size draw";
  stripes->SetPixel(1, 0, Color::black());
  stripes->Apply();
  EXPECT_COLOR_NEAR(Draw().At(5, 5), Color(0.25f, 0.25f, 0.25f), 0.03f) << "the chain is made again with the pixels";
}

TEST_F(RenderSystemTest, OverlayOrderAndClipping) {
  // overlay() first, then providers by order, whatever order they were added in.
  render->AddOverlayProvider([](DrawList2D& ui) { ui.quads.push_back({Rect{0, 0, 80, 90}, nullptr, {}, Color::red()}); }, 5);
  int blue = render->AddOverlayProvider(
      [](DrawList2D& ui) { ui.quads.push_back({Rect{0, 0, 160, 90}, nullptr, {}, Color(0, 0, 1)}); }, 1);
  // Painted first, this white fills the frame and is then hidden by blue (order 1), red on the
  // left half (order 5) and green in its clip (order 9). Seeing white in the picture would mean
  // the order is wrong.
  render->overlay().quads.push_back({Rect{0, 0, 160, 90}, nullptr, {}, Color::white()});
  render->AddOverlayProvider([](DrawList2D& ui) {
    ui.quads.push_back({Rect{0, 0, 160, 90}, nullptr, {}, Color::green(), Rect{150, 0, 10, 10}});
  }, 9);
  Bitmap f = Draw();
  EXPECT_COLOR_NEAR(f.At(40, 45), Color::red(), 0.01f);
  EXPECT_COLOR_NEAR(f.At(120, 45), Color(0, 0, 1), 0.01f);
  EXPECT_COLOR_NEAR(f.At(155, 5), Color::green(), 0.01f) << "inside the clip";
  EXPECT_COLOR_NEAR(f.At(140, 5), Color(0, 0, 1), 0.01f) << "outside the clip";
  EXPECT_TRUE(render->overlay().quads.empty()) << "cleared after drawing";

  // With blue gone the right half shows whatever lies beneath. The white quad was queued for one
  // frame only, while providers are asked again in each drawn frame.
  render->RemoveOverlayProvider(blue);
  f = Draw();
  EXPECT_COLOR_NEAR(f.At(120, 45), Color::black(), 0.01f) << "no camera, no white: overlay() was used up";
}

TEST_F(RenderSystemTest, CullingAndDrawDistance) {
  MakeCamera();
  auto mat = std::make_shared<Material>(ShaderKind::Lit);
  MakeObject(Primitives::Cube(), mat, {0, 0, 5});     // in view
  MakeObject(Primitives::Cube(), mat, {0, 0, -5});    // behind
  MakeObject(Primitives::Cube(), mat, {50, 0, 5});    // far to the side
  MakeObject(Primitives::Cube(), mat, {0, 0, 300});   // beyond Low's draw distance
  struct Case {
    int level, drawn, culled;
    float scale;
  };
  // At level 2 the cubes at z = 5 and z = 300 are drawn and the ones behind and to the side are
  // culled. Level 0 also drops the one at 300, so 2 + 2 becomes 1 + 3; the sum stays at the four
  // objects placed.
  for (Case c : {Case{2, 2, 2, 1.0f}, Case{0, 1, 3, 0.6f}}) {
    SCOPED_TRACE(c.level);
    QualitySettings::SetQualityLevel(c.level);
    Draw();
    EXPECT_EQ(render->stats().renderersDrawn, c.drawn);
    EXPECT_EQ(render->stats().renderersCulled, c.culled);
    EXPECT_NEAR(render->stats().renderScale, c.scale, 0.01f);
  }
}

// Renderers of one mesh whose materials draw alike are drawn as instances: the picture is the one
// single draws give (turned, scaled and lit copies each in their own place), in fewer calls;
// a copy that looks different, another mesh and a flattened object are drawn on their own.
TEST_F(RenderSystemTest, InstancedDrawsMatchSingleDraws) {
  MakeCamera();
  MakeSun();
  auto cube = Primitives::Cube({1, 1, 1}, Color(0.9f, 0.6f, 0.3f));
  auto shared = std::make_shared<Material>(ShaderKind::Lit);
  // A separate Material object with equal values: grouping has to go by how a material draws, not
  // by its pointer.
  auto alike = std::make_shared<Material>(ShaderKind::Lit);  // another object, the same look
  auto red = std::make_shared<Material>(ShaderKind::Lit, Color(1, 0, 0));
  struct Placed {
    Vector3 at, euler, scale;
    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
  } placed[] = {
      {{-2.5f, 0.8f, 8}, {0, 30, 0}, {1, 1, 1}, shared, cube},
      {{0, 0.8f, 8}, {20, 45, 10}, {1.5f, 0.6f, 1}, shared, cube},
      {{2.5f, 0.8f, 8}, {0, -30, 0}, {0.7f, 1.4f, 0.7f}, alike, cube},
      {{-2.5f, -1.2f, 8}, {0, 10, 0}, {1, 1, 1}, red, cube},
      {{0, -1.2f, 8}, {0, 0, 0}, {1, 1, 1}, shared, Primitives::Sphere(0.6f)},
      {{2.5f, -1.2f, 8}, {0, 0, 0}, {1, 0, 1}, shared, cube},  // flat: no normal matrix
  };
  for (const Placed& p : placed) {
    MeshRenderer* r = MakeObject(p.mesh, p.material, p.at);
    r->transform()->SetEulerAngles(p.euler);
    r->transform()->SetLocalScale(p.scale);
  }
  // The picture from single draws comes first and serves as the reference. Nothing in the scene
  // moves, so the second frame may differ only through the way it is drawn.
  render->instancing = false;
  const Bitmap single = Draw();
  const int singleCalls = render->stats().drawCalls;
  const long long singleTriangles = render->stats().triangles;
  render->instancing = true;
  const Bitmap instanced = Draw();
  // The first three cubes share one call instead of three, which saves two. The red cube, the
  // sphere and the flattened cube keep their own; a scale of 0 on one axis has no inverse, which a
  // normal matrix needs.
  EXPECT_EQ(render->stats().drawCalls, singleCalls - 2) << "three alike cubes in one call";
  EXPECT_EQ(render->stats().triangles, singleTriangles);
  EXPECT_EQ(render->stats().renderersDrawn, 6);
  int differing = 0;
  for (int y = 0; y < single.height; ++y)
    for (int x = 0; x < single.width; ++x)
      if (!ColorNear(single.At(x, y), instanced.At(x, y), 2.0f / 255)) ++differing;
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(ColorNear(At(instanced, PixelOf({2.5f, 0.8f, 8})), At(single, PixelOf({2.5f, 0.8f, 8})), 0.01f));
  // Two equally empty pictures would pass the comparison too, so one cube has to be visibly there.
  EXPECT_GT(Luma(At(instanced, PixelOf({0, 0.8f, 8}))), 0.1f) << "the instanced cubes are drawn at all";
}

TEST_F(RenderSystemTest, BlobShadowDarkensTheGroundWhenShadowsAreOn) {
  GameObject* camObj = MakeCamera({0, 6, 0})->gameObject();
  camObj->transform()->SetEulerAngles({90, 0, 0});  // looking straight down
  RenderSettings::Get().ambientLight = Color::white();
  MakeObject(Primitives::Plane(20), std::make_shared<Material>(ShaderKind::Lit), Vec3::zero);
  GameObject::Create("Animal")->AddComponent<BlobShadow>()->opacity = 0.5f;
  struct Case {
    int level;
    float expect;
  };
  for (Case c : {Case{2, 0.5f}, Case{0, 1.0f}}) {
    QualitySettings::SetQualityLevel(c.level);
    EXPECT_NEAR(Luma(Draw().At(80, 45)), c.expect, 0.04f) << QualitySettings::names()[static_cast<size_t>(c.level)];
  }
}

TEST_F(RenderSystemTest, ScreenshotKeepsOrientationAndColours) {
  render->AddOverlayProvider([](DrawList2D& ui) { ui.quads.push_back({Rect{0, 0, 10, 10}, nullptr, {}, Color::red()}); });
  TempDir dir;
  std::string error;
  EXPECT_FALSE(render->SaveScreenshot(dir / "none.png", &error)) << "nothing drawn yet";
  Draw();
  ASSERT_TRUE(render->SaveScreenshot(dir / "shot.png", &error)) << error;
  // Reading the file back tests the whole way to disk. PNG stores the top row first while bitmap
  // rows count from the bottom, so a missing flip would put the red square at (2, 80).
  auto back = ReadPng(dir / "shot.png");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, kW);
  EXPECT_EQ(back->height, kH);
  EXPECT_COLOR_NEAR(back->At(2, 2), Color::red(), 0.01f) << "bottom-left stays bottom-left";
  EXPECT_COLOR_NEAR(back->At(2, 80), Color::black(), 0.01f);
  // A folder that does not exist makes the save report failure.
  EXPECT_FALSE(render->SaveScreenshot(dir / "missing" / "x.png", &error));
}

TEST_F(RenderSystemTest, NothingIsDrawnWhileDrawingIsOff) {
  render->drawEnabled = false;
  int calls = 0;
  render->AddOverlayProvider([&](DrawList2D&) { ++calls; });
  render->overlay().quads.push_back({Rect{0, 0, 1, 1}});
  // Calls Frame directly instead of Draw, since Draw would also read back a picture, and here none
  // is made.
  engine.Frame(1.0f / 60);
  EXPECT_FALSE(render->frameDrawn());
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(render->overlay().quads.empty()) << "appended quads do not pile up across undrawn frames";
}

}  // namespace
}  // namespace bf::test
