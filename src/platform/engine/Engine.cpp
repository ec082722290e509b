/*
 * Makes an engine the current one, restores the one before it, and backs the static faces that
 * read it. current_ and Debug::current change together, so log lines go to the engine that is
 * running. Engines nest like a stack: each remembers its predecessor and puts it back when
 * destroyed, so they must be destroyed in reverse order of creation.
 */
#include "platform/engine/Engine.h"

#include <algorithm>

namespace bf {

Engine* Engine::current_ = nullptr;

Engine::Engine()
    : previous_(current_),
      persistent_(std::make_unique<Scene>(-1, "DontDestroyOnLoad", Scene::Kind::Persistent)),
      templates_(std::make_unique<Scene>(-2, "Templates", Scene::Kind::Templates)) {
  current_ = this;
  Debug::current = &log;
}

Engine::~Engine() {
  // Tear the scenes down while this context is still current, so components can reach it.
  current_ = this;
  active_.reset();
  persistent_.reset();
  templates_.reset();
  // Subsystems go after the scenes, whose components may still use them, and before the context
  // values that they may use in turn.
  subsystems_.clear();
  ctx_.clear();
  current_ = previous_;
  Debug::current = previous_ ? &previous_->log : nullptr;
}

Engine& Engine::Get() {
  if (!current_) throw std::logic_error("no engine context is current");
  return *current_;
}

// Remembers the engine that was current, so scopes can nest and each restores its outer one.
Engine::CurrentScope::CurrentScope(Engine* e) : outer_(current_) {
  current_ = e;
  Debug::current = &e->log;
}

Engine::CurrentScope::~CurrentScope() {
  current_ = outer_;
  Debug::current = outer_ ? &outer_->log : nullptr;
}

EngineContext* CurrentEngineContext() {
  Engine* e = Engine::current();
  return e ? &e->ctx() : nullptr;
}

EngineContext& RequireEngineContext() { return Engine::Get().ctx(); }

void Engine::NotifyQuit() {
  const CurrentScope scope(this);
  application.quitting = true;
  // Iterates over a copy, since a hook may create components and make components_ reallocate.
  auto comps = components_;
  for (Component* c : comps)
    if (c && c->awoken_ && !c->destroyQueued_) Guard(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
}

void Engine::NotifyPause(bool paused) {
  const CurrentScope scope(this);
  auto comps = components_;
  for (Component* c : comps)
    if (c && c->awoken_ && !c->destroyQueued_) Guard(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

// --- Static faces ---

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex) {
  Engine::Get().RequestScene(buildIndex);
  return AsyncOperation{};
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened to 64 bits because max - min can overflow an int. For -2 and 3 the span is 5, giving
  // -2 to 2.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Engine::Get().random() % span));
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

float Random::value() {
  // Dividing by the generator's largest value makes 1.0 a possible result, so the float Range can
  // return max itself.
  return static_cast<float>(Engine::Get().random()) / static_cast<float>(std::mt19937::max());
}

void Application::Quit() { Engine::Get().application.quitRequested = true; }

void Application::OpenURL(const std::string& url) {
  auto& a = Engine::Get().application;
  // Recorded first, so the request can be read back even when the host has set no openUrl.
  a.openedUrls.push_back(url);
  if (a.openUrl) a.openUrl(url);
}

}  // namespace bf
