// A scene: the game objects of one build index (splash, menu, gameplay), owned in creation order.
// Besides the loaded scene the engine keeps a persistent scene (objects that survive loads) and
// a template store (assets to instantiate from, never run).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

namespace bf {

class Scene {
 public:
  enum class Kind { Loaded, Persistent, Templates };
  Scene(int buildIndex, std::string name, Kind kind) : buildIndex_(buildIndex), name_(std::move(name)), kind_(kind) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  Kind kind() const { return kind_; }
  bool isLoaded() const { return kind_ == Kind::Loaded; }

  // Objects without a parent, in creation order.
  std::vector<GameObject*> GetRootGameObjects() const;
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  GameObject* NewObject(std::string name, bool rect);
  // Moves a root object and its descendants here from another scene.
  void Adopt(GameObject* root);
  // Deletes objects already torn down (OnDisable/OnDestroy sent).
  void Sweep();
  // Tears down every object (hooks included) and deletes it.
  void DestroyAll();

 private:
  friend class GameObject;
  int buildIndex_;
  std::string name_;
  Kind kind_;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace bf
