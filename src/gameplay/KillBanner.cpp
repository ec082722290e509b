#include "gameplay/KillBanner.h"

#include <fmt/format.h>

#include <algorithm>

#include "gameplay/GameManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace bf {

std::string KillBanner::Line(const std::string& species, int killed, int wanted, bool completesMission) {
  if (completesMission) return fmt::format("{} killed {}/{} - hunt complete!", species, wanted, wanted);
  if (killed > wanted) return fmt::format("{} killed", species);  // past its objective's count
  return fmt::format("{} killed {}/{}", species, killed, wanted);
}

void KillBanner::Show(std::string line) {
  line_ = std::move(line);
  age_ = 0;
  if (Text* t = text.get()) t->text = line_;
}

void KillBanner::LateUpdate() {
  if (GameManager* gm = manager.get()) {
    const Mission& m = gm->mission;
    if (seen_.size() != m.CurrentKill.size()) seen_.assign(m.CurrentKill.size(), 0);
    for (size_t i = 0; i < m.CurrentKill.size(); ++i) {
      const int now = m.CurrentKill[i];
      if (now > seen_[i] && i < m.level.Opponents.size()) {
        const LevelManager::Opponent& o = m.level.Opponents[i];
        gm->UpdateQuestPanel(static_cast<int>(i));
        const bool won = m.outcome == Mission::Outcome::Won && m.currentTotalKill >= m.wantedTotalKill;
        Show(Line(OpponentAnimalName(o.Animal), now, o.NoOfKills, won));
      }
      seen_[i] = now;  // a replay's reset counts down without a banner
    }
  }
  // Real seconds: the banner fades at its pace behind a paused or slowed world too.
  if (age_ < showTime) age_ += Time::unscaledDeltaTime();
  if (CanvasGroup* group = banner.get()) {
    const bool up = age_ < showTime;
    if (group->gameObject()->activeSelf() != up) group->gameObject()->SetActive(up);
    const float left = showTime - age_;
    group->alpha = fadeTime > 0 ? std::clamp(left / fadeTime, 0.0f, 1.0f) : 1.0f;
  }
}

}  // namespace bf
