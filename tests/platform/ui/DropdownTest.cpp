/*
 * Drives a three-option drop-down through its setters and through simulated clicks, and checks
 * that value, caption, list and notifications agree. Before each test the fixture builds the
 * widget with its caption label and hooks up two recorders: the values announced to listeners, and
 * a count of presses that reach the world. Both records grow throughout a test, so later
 * expectations include what earlier steps added. Clicks go by scene path, which makes the object
 * and option names part of what the tests depend on.
 */
#include "platform/ui/Dropdown.h"

#include "platform/ui/UiFixture.h"

namespace bf::test {
namespace {

class DropdownTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    GameObject* g = Widget("Quality", {640, 500}, {300, 40});
    g->AddComponent<Image>();
    drop = g->AddComponent<Dropdown>();
    GameObject* label = GameObject::CreateUI("Label", g->transform());
    label->rectTransform()->Fill();
    drop->captionText = label->AddComponent<Text>();
    drop->AddOptions({"Low", "Medium", "High"});
    drop->onValueChanged.AddListener([this](int v) { notified.push_back(v); });
    ui->onWorldPointerDown.AddListener([this](PointerEventData) { ++worldPresses; });
    Step(1);
  }
  Dropdown* drop = nullptr;
  std::vector<int> notified;
  int worldPresses = 0;
};

TEST_F(DropdownTest, NotifiesOnlyWhenTheValueChanges) {
  drop->SetValue(0);
  EXPECT_TRUE(notified.empty()) << "already 0";
  drop->SetValue(2);
  drop->SetValue(2);
  EXPECT_EQ(notified, (std::vector<int>{2}));
  EXPECT_EQ(drop->captionText->text, "High");
  // The silent setter still moves the value and the caption; only the listener is skipped, so the
  // count stays at the one notice from choosing 2.
  drop->SetValueWithoutNotify(1);
  EXPECT_EQ(drop->value(), 1);
  EXPECT_EQ(drop->captionText->text, "Medium");
  EXPECT_EQ(notified.size(), 1u);
}

// An index from saved settings may be anything: it is clamped to the options, never read past them.
TEST_F(DropdownTest, ValuesOutsideTheOptionsAreClamped) {
  // Three options give indexes 0 to 2, so 7 and 1 << 30 both end at 2, and -3 ends at 0.
  const std::pair<int, int> cases[] = {{7, 2}, {-3, 0}, {1, 1}, {1 << 30, 2}};
  for (auto [given, kept] : cases) {
    drop->SetValue(given);
    EXPECT_EQ(drop->value(), kept) << given;
  }
  drop->ClearOptions();
  drop->SetValue(4);
  EXPECT_EQ(drop->value(), 0);
  EXPECT_EQ(drop->captionText->text, "");
  drop->Show();
  EXPECT_FALSE(drop->isShowing()) << "nothing to choose from";
}

TEST_F(DropdownTest, TheListOpensOnClickAndChoosesByClick) {
  Click("Canvas/Quality");
  ASSERT_TRUE(drop->isShowing());
  EXPECT_NE(GameObject::Find("Canvas/Dropdown List/Item 1: Medium"), nullptr);

  Click("Canvas/Dropdown List/Item 0: Low");  // the chosen one again
  EXPECT_FALSE(drop->isShowing());
  EXPECT_TRUE(notified.empty());

  Click("Canvas/Quality");
  Click("Canvas/Dropdown List/Item 2: High");
  EXPECT_EQ(notified, (std::vector<int>{2}));
  EXPECT_EQ(drop->captionText->text, "High");
  // The drop-down counts as closed right after the click, but the list object is only looked up
  // after a further frame.
  Step(1);
  EXPECT_EQ(GameObject::Find("Canvas/Dropdown List"), nullptr) << "the list is gone once closed";

  // A click beside the open list closes it and reaches neither the world nor a widget below.
  Button* below = MakeButton("Below", {100, 100});
  int belowClicks = 0;
  below->onClick.AddListener([&] { ++belowClicks; });
  Click("Canvas/Quality");
  ClickAt({100, 100});
  EXPECT_FALSE(drop->isShowing());
  EXPECT_EQ(belowClicks, 0);
  EXPECT_EQ(worldPresses, 0);
  EXPECT_EQ(notified.size(), 1u);
}

TEST_F(DropdownTest, ADisabledDropdownDoesNotOpen) {
  drop->interactable = false;
  Click("Canvas/Quality");
  EXPECT_FALSE(drop->isShowing());
  drop->interactable = true;
  Click("Canvas/Quality");
  ASSERT_TRUE(drop->isShowing());
  // The list hangs under the canvas, not under the drop-down, so it has to be closed explicitly
  // when its owner is hidden.
  drop->gameObject()->SetActive(false);
  EXPECT_FALSE(drop->isShowing()) << "hiding the drop-down closes its list";
}

}  // namespace
}  // namespace bf::test
