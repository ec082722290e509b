/*
 * Types into a text field through scripted input and checks the stored text, the focus and the two
 * notices, one for each change and one for the end of an edit. Each test makes its own field,
 * gives it the focus by a click or a direct call where it needs it, and then sends text or keys.
 * Text sent without the focus is dropped, so that order matters. The fields made within one test
 * report into the same two lists.
 */
#include "platform/ui/InputField.h"

#include "platform/ui/UiFixture.h"

namespace bf::test {
namespace {

class InputFieldTest : public UiFixture {
 protected:
  // A limit of 0 means no limit, which is how the nine characters of "Grey Wolf" fit.
  InputField* MakeField(int limit) {
    GameObject* g = Widget("Name", {640, 360}, {300, 50});
    g->AddComponent<Image>();
    auto* f = g->AddComponent<InputField>();
    GameObject* label = GameObject::CreateUI("Text", g->transform());
    label->rectTransform()->Fill();
    f->textComponent = label->AddComponent<Text>();
    f->characterLimit = limit;
    f->onValueChanged.AddListener([this](std::string v) { changes.push_back(std::move(v)); });
    f->onEndEdit.AddListener([this](std::string v) { ends.push_back(std::move(v)); });
    return f;
  }
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingNeedsTheFocusAndEndsOnReturn) {
  InputField* f = MakeField(0);
  Type("ignored");
  EXPECT_EQ(f->text(), "") << "typing before the field has the focus";
  EXPECT_FALSE(ui->wantsTextInput());

  Click("Canvas/Name");
  EXPECT_TRUE(f->isFocused());
  EXPECT_TRUE(ui->wantsTextInput()) << "the host switches text input on";
  Type("Grey");
  Type(" Wolf");
  EXPECT_EQ(f->text(), "Grey Wolf");
  EXPECT_EQ(f->textComponent->text, "Grey Wolf");
  // Each notice carries the whole text so far, not just the piece that was added.
  EXPECT_EQ(changes, (std::vector<std::string>{"Grey", "Grey Wolf"}));

  script->TapKey(KeyCode::Return);
  Step(3);
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"Grey Wolf"}));
  Type("more");
  EXPECT_EQ(f->text(), "Grey Wolf");

  // A click elsewhere also ends the edit, once.
  Click("Canvas/Name");
  // Nothing was typed this time, yet leaving the field still reports an end, which makes two with
  // the one from Return.
  ClickAt({50, 50});
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ends.size(), 2u);
}

// The limit counts characters, not bytes: a name of accented letters is neither cut inside a
// letter (which would store broken UTF-8) nor cut short.
TEST_F(InputFieldTest, LimitAndBackspaceWorkOnWholeCharacters) {
  struct Case {
    const char* what;
    int limit;
    std::vector<std::string> typed;  // "\b" is a backspace
    std::string expected;
  };
  // "Ærøåé" is five characters in nine bytes, so it fills a limit of 5 and the "x" is refused; the
  // wolf takes four bytes but counts as one, so only the "c" is dropped. In the last case \xC3
  // opens a letter that is never completed and \xFF cannot occur in UTF-8. Its literal is split
  // because "\xFFc" would be read as one longer hex escape.
  const Case cases[] = {
      {"plain text under the limit", 8, {"Fang"}, "Fang"},
      {"plain text over the limit", 4, {"Fenrir"}, "Fenr"},
      {"two-byte letters fill the limit", 5, {"Ærøåé", "x"}, "Ærøåé"},
      {"a four-byte letter at the limit", 3, {"ab🐺c"}, "ab🐺"},
      {"backspace removes a whole letter", 0, {"Bjørn", "\b", "\b", "\b"}, "Bj"},
      {"backspace then typing within the limit", 3, {"abc", "\b", "ø"}, "abø"},
      {"broken bytes are never stored",
       0,
       {"a\xC3",
        "b\xFF"
        "c"},
       "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputField* f = MakeField(c.limit);
    f->ActivateInputField();
    for (const std::string& t : c.typed) {
      // Backspace arrives as a key press rather than as text, so the marker is turned into a tap.
      if (t == "\b")
        script->TapKey(KeyCode::Backspace);
      else
        script->Type(t);
      Step(2);
    }
    EXPECT_EQ(f->text(), c.expected);
    f->gameObject()->SetActive(false);  // the next case's field takes the same place
    Step(1);
  }
}

TEST_F(InputFieldTest, SetTextKeepsTheLimitAndADisabledFieldTakesNoFocus) {
  InputField* f = MakeField(4);
  // Text set from code is cut like typed text and does notify: this call makes the single change
  // counted below.
  f->SetText("Wolverine");
  EXPECT_EQ(f->text(), "Wolv");
  f->SetText("Wolv");
  EXPECT_EQ(changes.size(), 1u) << "no change, no notice";
  f->interactable = false;
  Click("Canvas/Name");
  EXPECT_FALSE(f->isFocused());
  Type("x");
  EXPECT_EQ(f->text(), "Wolv");
}

}  // namespace
}  // namespace bf::test
