// A canvas of 1280x720 units on a 1280x720 screen, the event system and scripted input.
// Widgets are placed by their centre in screen pixels (origin bottom-left), so a test reads
// where it clicks.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/RectTransform.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/WidgetScript.h"
#include "support/EngineFixture.h"

namespace bf::test {

class UiFixture : public EngineFixture {
 protected:
  void SetUp() override {
    ui = InstallUI(engine());
    input = engine().GetSubsystem<InputState>();
    input->SetScreenSize(1280, 720);
    canvasObject = GameObject::CreateUI("Canvas");
    canvas = canvasObject->AddComponent<Canvas>();
    script = std::make_unique<InputScript>(*input);
  }
  void TearDown() override { script.reset(); }

  // A UI object under `parent` (the canvas when null) with its centre at `center` and a size.
  GameObject* Widget(const std::string& name, Vector2 center, Vector2 size, GameObject* parent = nullptr) {
    GameObject* g = GameObject::CreateUI(name, (parent ? parent : canvasObject)->transform());
    RectTransform* rt = g->rectTransform();
    rt->anchorMin = rt->anchorMax = {0, 0};
    if (parent) rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->sizeDelta = size;
    rt->anchoredPosition = center;
    return g;
  }
  Button* MakeButton(const std::string& name, Vector2 center, Vector2 size = {200, 60}) {
    GameObject* g = Widget(name, center, size);
    g->AddComponent<Image>();
    return g->AddComponent<Button>();
  }

  // A full click (press, then release the frame after) at a point or on a widget by path.
  void ClickAt(Vector2 p) {
    script->Click(p);
    Step(3);
  }
  void Click(const std::string& path) {
    ASSERT_TRUE(ClickWidget(*script, path)) << path << " is not on screen";
    Step(3);
  }
  void Type(std::string_view text) {
    script->Type(text);
    Step(1);
  }

  EventSystem* ui = nullptr;
  InputState* input = nullptr;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  std::unique_ptr<InputScript> script;
};

}  // namespace bf::test
