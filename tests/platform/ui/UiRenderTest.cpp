// The UI as the renderer draws it: widgets over the 3D view, scaled from the canvas's reference
// resolution, inside and outside a camera's viewport.
#include "platform/engine/RectTransform.h"
#include "platform/render/RenderFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf::test {
namespace {

class UiRenderTest : public RenderFixture {};

TEST_F(UiRenderTest, WidgetsDrawOverTheSceneAtTheCanvasScale) {
  InstallUI(engine);  // after the renderer: the UI is drawn by it
  engine.GetSubsystem<InputState>()->SetScreenSize(kW, kH);
  Camera* cam = MakeCamera();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = {0, 0, 1};
  cam->rect = {0.5f, 0, 0.5f, 1};  // the right half only
  MakeObject(Primitives::Cube(Vector3(2)), std::make_shared<Material>(ShaderKind::Unlit, Color(0, 1, 0)),
             {0, 0, 4});

  GameObject* canvasObj = GameObject::CreateUI("Canvas");
  canvasObj->AddComponent<Canvas>()->referenceResolution = {320, 180};  // two canvas units a pixel
  auto place = [&](const char* name, Vector2 at, Vector2 size) {
    GameObject* g = GameObject::CreateUI(name, canvasObj->transform());
    g->rectTransform()->Anchor({0, 0}, size, at);
    return g;
  };
  // Left of the viewport, where no camera draws; the right half of it is unfilled.
  Image* bar = place("Bar", {20, 20}, {80, 40})->AddComponent<Image>();
  bar->color = {1, 0, 0, 1};
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->fillAmount = 0.5f;
  // Over the cube in the viewport's centre (screen pixel 120, 45).
  Image* patch = place("Patch", {220, 70}, {40, 40})->AddComponent<Image>();
  patch->color = {1, 1, 0, 1};
  Text* label = place("Label", {170, 120}, {140, 50})->AddComponent<Text>();
  label->text = "WWWW";
  label->fontSize = 40;
  label->fontStyle = FontStyle::Bold;
  label->color = Color::white();

  const Bitmap f = Draw();
  ASSERT_FALSE(f.empty());
  EXPECT_COLOR_NEAR(f.At(20, 20), Color(1, 0, 0), 0.02f) << "the filled half of the bar (pixels 10..30)";
  EXPECT_COLOR_NEAR(f.At(40, 20), Color::black(), 0.02f) << "its empty half leaves the unrendered screen";
  EXPECT_COLOR_NEAR(f.At(5, 45), Color::black(), 0.02f) << "outside the camera's viewport";
  EXPECT_COLOR_NEAR(f.At(120, 45), Color(1, 1, 0), 0.02f) << "the image covers the cube";
  EXPECT_COLOR_NEAR(f.At(100, 45), Color(0, 1, 0), 0.02f) << "the cube beside the image";
  EXPECT_COLOR_NEAR(f.At(120, 28), Color(0, 1, 0), 0.02f);
  EXPECT_COLOR_NEAR(f.At(150, 85), Color(0, 0, 1), 0.02f) << "the camera's background";

  // The text box covers pixels 85..155 x 60..85: some of them are ink, the rest shows the scene.
  int ink = 0, scene = 0;
  for (int y = 60; y < 85; ++y)
    for (int x = 85; x < 155; ++x) {
      const Color c = f.At(x, y);
      if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f)
        ++ink;
      else if (c.r < 0.1f && (c.g > 0.9f || c.b > 0.9f))
        ++scene;
    }
  EXPECT_GT(ink, 60) << "the glyphs are drawn";
  EXPECT_GT(scene, 200) << "between them the scene stays";
  EXPECT_EQ(f.At(80, 70).r, 0.0f) << "nothing of the text left of its box";
}

}  // namespace
}  // namespace bf::test
