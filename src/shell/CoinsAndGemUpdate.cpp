/*
 * Copies the stored coin and diamond totals into public fields and, where a label is wired, into
 * its text; a missing label still leaves its field updated.
 */
#include "shell/CoinsAndGemUpdate.h"

#include <string>

#include "core/GlobalValues.h"
#include "platform/engine/Debug.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace bf {

void CoinsAndGemUpdate::UpdateTextsFunc() {
  Debug::Log("Updating coins and gems are working");
  coins = PlayerPrefs::GetInt(GlobalValues::_Coins);
  if (coinText) coinText->text = std::to_string(coins);
  diamonds = PlayerPrefs::GetInt(GlobalValues::_Diamonds);
  if (diamondText) diamondText->text = std::to_string(diamonds);
}

}  // namespace bf
