/*
 * Turns a catalogue entry into wording and an action, and writes both onto the showroom's widgets.
 * OfferFor decides from the lock, the price and the choice alone; Refresh finds the animal at the
 * menu's currentIndex and touches the texts and the button only when the answer differs from the
 * last one written.
 */
#include "menu/AnimalOffer.h"

#include "menu/MainMenuManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bf {

AnimalOffer OfferFor(const CharacterManager::Character& animal, bool chosen) {
  AnimalOffer o;
  // The lock is tested first, so a locked animal is on sale even if chosen is true. A price of 250
  // asks for 250 coins; a price of 0 takes the free wording but keeps the Buy action.
  if (animal.IsLock) {
    o.action = AnimalOffer::Action::Buy;
    o.price = animal.Price;
    o.unlock = animal.Price > 0 ? "Unlock for " + std::to_string(animal.Price) + " coins" : "Free to unlock";
    o.caption = animal.Price > 0 ? "BUY  " + std::to_string(animal.Price) : "GET IT FREE";
  } else if (chosen) {
    o.action = AnimalOffer::Action::Selected;
    o.unlock = "Your animal";
    o.caption = "SELECTED";
  } else {
    o.action = AnimalOffer::Action::Choose;
    o.unlock = "Owned";
    o.caption = "CHOOSE";
  }
  return o;
}

void AnimalOfferView::Refresh() {
  MainMenuManager* m = MainMenuManager::Instance.get();
  CharacterManager* cm = m ? m->_CharacterManager.get() : nullptr;
  const CharacterManager::Character* c = cm ? cm->CharacterAt(m->currentIndex) : nullptr;
  if (GameObject* g = button ? button->gameObject() : nullptr; g && g->activeSelf() != (c != nullptr))
    g->SetActive(c != nullptr);
  if (!c) {
    if (Text* t = unlockText.get()) t->text.clear();
    // Forgetting the last state makes the next animal found be written in full, even if it equals
    // the one shown before.
    shown_.reset();
    return;
  }
  const bool chosen = m->currentIndex == m->SpawnedCharacterIndex;
  // Written again only when what it shows changes: the menu's frames make no new strings.
  const Shown now{m->currentIndex, c->IsLock, c->Price, chosen};
  if (shown_ && *shown_ == now) return;
  shown_ = now;
  const AnimalOffer o = OfferFor(*c, chosen);
  const bool buy = o.action == AnimalOffer::Action::Buy;
  if (Text* t = unlockText.get()) {
    t->text = o.unlock;
    t->color = buy ? priceText : ownedText;
  }
  if (Text* t = caption.get()) t->text = o.caption;
  if (GameObject* g = coinIcon.get(); g && g->activeSelf() != (buy && o.price > 0)) g->SetActive(buy && o.price > 0);
  if (Button* b = button.get()) {
    b->interactable = o.action != AnimalOffer::Action::Selected;
    if (auto* face = b->GetComponent<Image>())
      face->color = buy ? buyColor : o.action == AnimalOffer::Action::Choose ? chooseColor : selectedColor;
  }
}

}  // namespace bf
