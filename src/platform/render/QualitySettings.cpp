#include "platform/render/QualitySettings.h"

#include <algorithm>

#include "platform/engine/EngineLocal.h"

namespace bf {
namespace {
const std::vector<QualityLevel>& Table() {
  static const std::vector<QualityLevel> t = {
      {"Low", 0.6f, false, 0.35f, 120.0f},
      {"Medium", 0.8f, true, 0.7f, 220.0f},
      {"High", 1.0f, true, 1.0f, 1000.0f},
  };
  return t;
}
EngineLocal<int> g_level{2};  // each engine starts at High
}  // namespace

const std::vector<QualityLevel>& QualitySettings::levels() { return Table(); }

const std::vector<std::string>& QualitySettings::names() {
  static const std::vector<std::string> n = [] {
    std::vector<std::string> out;
    for (auto& l : Table()) out.push_back(l.name);
    return out;
  }();
  return n;
}

int QualitySettings::GetQualityLevel() { return g_level; }

// The clamp keeps g_level a valid index, which current() relies on because it does not check: -1
// becomes 0, 7 becomes 2.
void QualitySettings::SetQualityLevel(int index, bool /*applyExpensiveChanges*/) {
  // Every change here is applied at the next frame; nothing is expensive enough to defer.
  g_level = std::clamp(index, 0, static_cast<int>(Table().size()) - 1);
}

const QualityLevel& QualitySettings::current() { return Table()[static_cast<size_t>(g_level.get())]; }

}  // namespace bf
