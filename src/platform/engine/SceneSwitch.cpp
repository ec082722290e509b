// Scenes by build index and the switch from one loaded scene to the next at the end of a frame.
#include "platform/engine/Engine.h"

namespace bf {

void Engine::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
  builders_[buildIndex] = {std::move(name), std::move(builder)};
}

// The scene under construction comes first; with none loaded either, an untitled one is made, so
// the returned reference has a scene behind it.
Scene& Engine::TargetScene() {
  if (building_) return *building_;
  if (!active_) active_ = std::make_unique<Scene>(-1, "Untitled", Scene::Kind::Loaded);
  return *active_;
}

// The last valid request counts: 1 and then 2 before the switch loads 2, and an unknown index
// leaves the pending one as it was.
void Engine::RequestScene(int buildIndex) {
  if (!HasScene(buildIndex)) {
    Debug::LogError(fmt::format("Scene with build index {} couldn't be loaded because it has not been added to the build settings", buildIndex));
    return;
  }
  pendingScene_ = buildIndex;
}

void Engine::LoadSceneNow(int buildIndex) {
  const CurrentScope scope(this);
  RequestScene(buildIndex);
  if (pendingScene_ >= 0) SwitchScene();
}

void Engine::SwitchScene() {
  const int index = pendingScene_;
  // Cleared before any hook or builder runs, so a request they make during the switch is kept for
  // the next one.
  pendingScene_ = -1;
  auto it = builders_.find(index);
  if (it == builders_.end()) return;
  if (active_) {
    for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->SceneUnloading(*active_);
    active_->DestroyAll();
    active_.reset();
  }
  // Delayed destruction of the old scene's objects ends with them.
  std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.target.alive(); });
  auto scene = std::make_unique<Scene>(index, it->second.first, Scene::Kind::Loaded);
  building_ = scene.get();
  active_ = std::move(scene);
  BeginBatch();
  // A builder that throws a std::exception leaves the scene active with whatever it had made, and
  // the batch is still closed below.
  try {
    it->second.second(*building_);
  } catch (const std::exception& ex) {
    Debug::LogError(fmt::format("Building scene {} failed: {}", index, ex.what()));
  }
  building_ = nullptr;
  EndBatch();
  time.timeSinceLevelLoadStart = time.time;
  for (size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->SceneLoaded(*active_);
}

}  // namespace bf
