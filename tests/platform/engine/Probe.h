// A component that writes every lifecycle hook it receives to a shared journal ("label.Hook"),
// and can run an action from any hook, for the engine's ordering tests.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace bf::test {

struct Journal {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
  std::string Joined() const {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
    return out;
  }
  int Count(const std::string& line) const {
    int n = 0;
    for (const auto& l : lines) n += l == line;
    return n;
  }
  // Lines of `label` only, joined, so that other components' noise does not matter.
  std::string Of(const std::string& label) const {
    std::string out;
    for (const auto& l : lines)
      if (l.rfind(label + ".", 0) == 0) out += (out.empty() ? "" : " ") + l.substr(label.size() + 1);
    return out;
  }
  void Clear() { lines.clear(); }
};

class Probe : public Component {
 public:
  Journal* journal = nullptr;
  std::string label = "probe";
  bool quietFrames = false;  // leave FixedUpdate, Update and LateUpdate out of the journal
  std::map<std::string, std::function<void()>> on;

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate", quietFrames); }
  void Update() override { Note("Update", quietFrames); }
  void LateUpdate() override { Note("LateUpdate", quietFrames); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const std::string& hook, bool quiet = false) {
    if (journal && !quiet) journal->Add(label + "." + hook);
    if (auto it = on.find(hook); it != on.end() && it->second) it->second();
  }
};

// Adds a probe whose journal and label are set before its Awake, as a scene builder would.
inline Probe* AddProbe(GameObject* g, Journal& journal, std::string label, bool quietFrames = false) {
  Engine::Get().BeginBatch();
  auto* p = g->AddComponent<Probe>();
  p->journal = &journal;
  p->label = std::move(label);
  p->quietFrames = quietFrames;
  Engine::Get().EndBatch();
  return p;
}

}  // namespace bf::test
