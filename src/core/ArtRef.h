// A reference to a piece of art (a model template, a texture, a sprite, a material) as the catalogue
// names it, and the object that the content code resolved that name to.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Object.h"

namespace bf {

template <typename T>
struct ArtRef {
  std::string name;  // as written in the catalogue; empty = none
  std::shared_ptr<T> value;

  T* get() const { return value.get(); }
  T* operator->() const { return value.get(); }
  explicit operator bool() const { return value != nullptr; }
};

// Scene objects are owned by their scene, so a resolved model or transform is held weakly.
template <typename T>
struct SceneArtRef {
  std::string name;
  Ref<T> value;

  T* get() const { return value.get(); }
  T* operator->() const { return value.operator->(); }
  explicit operator bool() const { return static_cast<bool>(value); }
};

}  // namespace bf
