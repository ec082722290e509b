// The demo scene driven as a player would, headless: widgets pressed by path do what they show.
#include "content/DemoScene.h"

#include <gtest/gtest.h>

#include "platform/packages/SkyController.h"
#include "platform/ui/Slider.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/host/Platform.h"
#include "platform/input/InputScript.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetScript.h"

namespace bf::test {
namespace {

// Drives one engine through a whole session at a fixed 1/60 second a frame, so every wait is
// counted in frames. A press goes through the InputScript into the platform's input, frames then
// run so the scene can react, and the result is read back from labels and global state. The steps
// share one scene and run in order.
TEST(DemoSceneTest, WidgetsPressedByPathWork) {
  Engine engine;
  PlatformSystems s = InstallPlatform(engine, 1280, 720);
  RegisterDemoScene(engine, 0);
  engine.LoadSceneNow(0);
  // Starting at 2 makes the later choice of item 0 a real change.
  QualitySettings::SetQualityLevel(2);
  InputScript script(*s.input);
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
  };
  frames(2);

  const std::string row = "Canvas/Panel/Button Row/";
  ASSERT_TRUE(ClickWidget(script, row + "Play Button"));
  frames(3);
  EXPECT_EQ(GameObject::Find(row + "Play Button/Text")->GetComponent<Text>()->text, "Played 1");
  // The press must find the locked button too; what shows the lock is the label staying as it was.
  ASSERT_TRUE(ClickWidget(script, row + "Locked Button"));
  frames(3);
  EXPECT_EQ(GameObject::Find(row + "Locked Button/Text")->GetComponent<Text>()->text, "Locked");

  const std::string drop = "Canvas/Panel/Quality Row/Quality Dropdown";
  ASSERT_TRUE(ClickWidget(script, drop));
  frames(3);
  // The open list hangs under Canvas, not under the dropdown, and an item's name holds its index
  // and text.
  ASSERT_TRUE(ClickWidget(script, "Canvas/Dropdown List/Item 0: " + QualitySettings::names()[0]));
  frames(3);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(GameObject::Find(drop + "/Text")->GetComponent<Text>()->text, QualitySettings::names()[0]);
  QualitySettings::SetQualityLevel(2);

  // The sky panel: the slider sets the hour, the button starts a change of weather that the bar shows.
  auto* sky = SkyController::Instance.get();
  ASSERT_TRUE(sky);
  GameObject::Find("Canvas/Sky Panel/Hour Row/Hour Slider")->GetComponent<Slider>()->SetValue(20);
  frames(1);
  EXPECT_FLOAT_EQ(sky->timeOfDay(), 20);
  ASSERT_TRUE(ClickWidget(script, "Canvas/Sky Panel/Weather Row/Weather Button"));
  frames(30);
  EXPECT_EQ(sky->weather(), SkyWeather::Cloudy);
  EXPECT_EQ(GameObject::Find("Canvas/Sky Panel/Weather Row/Weather Button/Text")->GetComponent<Text>()->text, "Cloudy");
  // Thirty frames are 0.5 of 3 seconds, about 0.17 of an even change, well inside both limits.
  const float bar = GameObject::Find("Canvas/Sky Panel/Transition/Progress")->transform()->localScale().x;
  EXPECT_GT(bar, 0.05f);
  EXPECT_LT(bar, 0.5f) << "half a second into a change of three";
}

}  // namespace
}  // namespace bf::test
