// A drop-down: a caption showing the chosen option; a click opens a list of the options over
// everything else on its canvas, a click on an option chooses it and a click elsewhere closes the
// list. onValueChanged runs only when the chosen index really changes. Values outside the options
// are clamped, so an index read from saved settings can never point past the list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace bf {

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  struct OptionData {
    std::string text;
    std::shared_ptr<Sprite> image;
  };

  std::vector<OptionData> options;
  Ref<Text> captionText;
  Ref<Image> captionImage;
  Event<int> onValueChanged;
  // How the opened list looks.
  Color listColor{0.97f, 0.97f, 0.97f, 1};
  Color itemColor{1, 1, 1, 0};
  Color chosenItemColor{0.80f, 0.88f, 1.0f, 1};
  Color itemTextColor{0.12f, 0.12f, 0.12f, 1};

  int value() const;
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Shows the chosen option in the caption (after options were changed in place).
  void RefreshShownValue();

  void Show();
  void Hide();
  bool isShowing() const { return static_cast<bool>(list_); }
  // The opened list's object (empty while closed): its items are named "Item <i>: <text>".
  GameObject* list() const { return list_.get(); }

  void OnPointerClick(PointerEventData& e) override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  int Clamp(int v) const;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
  int value_ = 0;
};

}  // namespace bf
