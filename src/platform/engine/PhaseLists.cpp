// The frame's phase lists: the places of the components that may have each hook, own routines or
// delayed calls, kept in creation order and renumbered when the component list is compacted.
#include "platform/engine/Engine.h"

#include <algorithm>

namespace bf {

void Engine::Register(Component* c) {
  const auto place = static_cast<uint32_t>(components_.size());
  c->registryIndex_ = place;
  components_.push_back(c);
  uint8_t& known = typeHooks_.try_emplace(typeid(*c), Component::kStartHook | Component::kFrameHooks).first->second;
  c->typeHooks_ = &known;
  c->hooks_ &= known;
  ListForPhases(c);  // a new component (or a copy) has no routines or delayed calls yet
}

void Engine::Unregister(Component* c) {
  size_t i = c->registryIndex_;
  if (i >= components_.size() || components_[i] != c) {
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it == components_.end()) return;
    i = static_cast<size_t>(it - components_.begin());
  }
  components_[i] = nullptr;
  c->registryIndex_ = static_cast<size_t>(-1);
  c->routinesListed_ = c->invokesListed_ = false;
  c->phasesListed_ = 0;
  c->typeHooks_ = nullptr;
  componentsDirty_ = true;
}

void Engine::ListForPhases(Component* c) {
  const size_t place = c->registryIndex_;
  if (place >= components_.size() || components_[place] != c) return;
  const auto list = [&](uint8_t hook, Places& places) {
    if ((c->phasesListed_ & hook) || !c->Has(hook)) return;
    c->phasesListed_ |= hook;
    places.Add(place);
  };
  if (!c->started_ && !(c->phasesListed_ & Component::kStartHook)) {
    if (c->Has(Component::kStartHook | Component::kFrameHooks)) {
      c->phasesListed_ |= Component::kStartHook;
      unstarted_.Add(place);
    } else {
      c->started_ = true;  // nothing to start and nothing to run after it
    }
  }
  list(Component::kFixedUpdateHook, fixedUpdaters_);
  list(Component::kUpdateHook, updaters_);
  list(Component::kLateUpdateHook, lateUpdaters_);
}

void Engine::ListRoutineOwner(Component* c) {
  if (c->routinesListed_ || c->registryIndex_ == static_cast<size_t>(-1)) return;
  c->routinesListed_ = true;
  routineOwners_.Add(c->registryIndex_);
}

void Engine::ListInvokeOwner(Component* c) {
  if (c->invokesListed_ || c->registryIndex_ == static_cast<size_t>(-1)) return;
  c->invokesListed_ = true;
  invokeOwners_.Add(c->registryIndex_);
}

void Engine::CompactComponents() {
  constexpr uint32_t kGone = UINT32_MAX;
  std::vector<uint32_t> moved(components_.size(), kGone);
  size_t kept = 0;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (!c) continue;
    moved[i] = static_cast<uint32_t>(kept);
    c->registryIndex_ = kept;
    components_[kept++] = c;
  }
  components_.resize(kept);
  for (Places* places : {&fixedUpdaters_, &updaters_, &lateUpdaters_, &unstarted_, &routineOwners_, &invokeOwners_}) {
    size_t w = 0;
    for (uint32_t p : *places)
      if (p < moved.size() && moved[p] != kGone) (*places)[w++] = moved[p];
    places->resize(w);
  }
  componentsDirty_ = false;
}

}  // namespace bf
