#include "levels/LevelManager.h"

#include "platform/engine/GameObject.h"

namespace bf {

void LevelManager::Awake() {
  // A manager made by a later menu scene keeps serving its own scene; the first one stays the catalogue.
  if (!Instance) {
    Instance = this;
    DontDestroyOnLoad(gameObject());
  }
}

LevelManager::Levels* LevelManager::LevelAt(int index) {
  if (index < 0 || index >= static_cast<int>(_Levels.size())) return nullptr;
  return &_Levels[static_cast<size_t>(index)];
}

const std::shared_ptr<Sprite>* LevelManager::SpeciesIcon(OpponentAnimal animal) const {
  const std::shared_ptr<Sprite>* icons[kSpeciesCount] = {&Buffalo, &Cheetah, &Elephant, &Gazelle, &Geraffe, &Hippo,
                                                         &Hyena,   &Loin,    &Rhino,    &Tiger,   &Zebra};
  int i = static_cast<int>(animal);
  return i >= 0 && i < kSpeciesCount ? icons[i] : nullptr;
}

const char* OpponentAnimalName(LevelManager::OpponentAnimal animal) {
  static const char* const names[LevelManager::kSpeciesCount] = {
      "Buffalo", "Cheetah", "Elephant", "Gazelle", "Giraffe", "Hippo", "Hyena", "Loin", "Rhino", "Tiger", "Zebra"};
  int i = static_cast<int>(animal);
  return i >= 0 && i < LevelManager::kSpeciesCount ? names[i] : "";
}

}  // namespace bf
