/*
 * Checks a slider's value rules through its setters, then its response to a scripted pointer. The
 * fixture builds a bar 400 wide with a nested fill image and records each value the slider
 * announces. The pointer tests turn a screen position into a fraction of the bar's width and
 * compare it with the value, and the fill's rectangle is checked the opposite way, from value to
 * width.
 */
#include "platform/ui/Slider.h"

#include <cmath>
#include <limits>

#include "platform/ui/UiFixture.h"

namespace bf::test {
namespace {

class SliderTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    GameObject* g = Widget("Volume", {640, 360}, {400, 20});  // x 440..840
    g->AddComponent<Image>();
    slider = g->AddComponent<Slider>();
    GameObject* area = GameObject::CreateUI("Fill Area", g->transform());
    area->rectTransform()->Fill();
    GameObject* fill = GameObject::CreateUI("Fill", area->transform());
    fill->rectTransform()->Fill();
    // The fill is no press target, so the pointer hits the bar's own image even where the fill
    // covers it.
    fill->AddComponent<Image>()->raycastTarget = false;
    slider->fillRect = fill->rectTransform();
    slider->onValueChanged.AddListener([this](float v) { notified.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> notified;
};

TEST_F(SliderTest, ValueStaysInRangeAndNotifiesOnChange) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  // Whole numbers round to the nearest, so 41.6 gives 42. NaN and infinity both fall back to the
  // minimum; infinity is not clamped to the maximum as 3.0 is.
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f},
      {0, 1, false, 3.0f, 1.0f},
      {0, 1, false, -2.0f, 0.0f},
      {0, 100, true, 41.6f, 42.0f},
      {10, 20, false, std::numeric_limits<float>::quiet_NaN(), 10.0f},
      {0, 200, false, std::numeric_limits<float>::infinity(), 0.0f},  // not a number a bar can show
  };
  for (const Case& c : cases) {
    slider->minValue = c.min;
    slider->maxValue = c.max;
    slider->wholeNumbers = c.whole;
    slider->SetValue(c.set);
    EXPECT_EQ(slider->value(), c.expected) << c.set;
    EXPECT_FALSE(std::isnan(slider->normalizedValue()));
  }
  // The cases above left their own notices, which would spoil the exact comparison below.
  notified.clear();
  slider->minValue = 0;
  slider->maxValue = 1;
  slider->wholeNumbers = false;
  slider->SetValue(0.5f);
  slider->SetValue(0.5f);
  slider->SetValueWithoutNotify(0.75f);
  EXPECT_EQ(notified, (std::vector<float>{0.5f}));
  // A narrower range keeps the stored value inside it.
  slider->maxValue = 0.6f;
  EXPECT_FLOAT_EQ(slider->value(), 0.6f);
}

TEST_F(SliderTest, PressAndDragSetTheValueAndTheFillFollows) {
  slider->maxValue = 100;
  // The bar starts at x = 440, so (540 - 440) / 400 = 0.25, which is 25 on a range of 100.
  script->MovePointer({540, 360}).Press();  // a quarter along
  Step(1);
  EXPECT_NEAR(slider->value(), 25, 0.5f);
  script->MovePointer({740, 365});
  Step(1);
  EXPECT_NEAR(slider->value(), 75, 0.5f);
  // The drag is still followed off the bar: the fraction would be 3.9, and the value stops at 100.
  script->MovePointer({2000, 360});  // dragged past the end
  Step(1);
  EXPECT_EQ(slider->value(), 100);
  script->Release();
  // This is the bar's left end, which would give 0 if a move without a press counted.
  script->MovePointer({440, 360});
  Step(2);
  EXPECT_EQ(slider->value(), 100) << "moving without a press changes nothing";

  slider->SetValue(30);
  Step(1);
  const Rect fill = ui->ScreenRect(slider->fillRect.get());
  EXPECT_NEAR(fill.x, 440, 0.5f);
  // A value of 30 out of 100 fills 0.3 * 400 = 120, measured from the left end.
  EXPECT_NEAR(fill.width, 120, 0.5f);

  slider->interactable = false;
  // An enabled slider would go to 90 here, so a value still at 30 shows that the press was
  // ignored.
  script->MovePointer({800, 360}).Press().NextFrame().Release();
  Step(3);
  EXPECT_EQ(slider->value(), 30) << "a disabled slider";
}

}  // namespace
}  // namespace bf::test
