#include "content/art/CatalogueArt.h"

#include <fmt/format.h>

#include <string>

#include "content/art/AnimalArt.h"
#include "content/art/AnimalTemplates.h"
#include "core/CharacterManager.h"
#include "gameplay/InitSpcialAttack.h"
#include "gameplay/PlayerDeath.h"
#include "gameplay/SpecialAttackEffect.h"
#include "levels/LevelManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace bf {
namespace {

using art::Species;

// Templates live in the engine's template store for the whole run; each is made once.
GameObject* FindTemplate(const std::string& name) {
  for (GameObject* g : Engine::Get().templates().GetRootGameObjects())
    if (g->name() == name) return g;
  return nullptr;
}

// The special attack's blast: a glowing sphere that hurts the opponents it covers.
GameObject* SpecialAttackTemplate() {
  const std::string name = "CatalogueArt/SpecialAttack";
  if (GameObject* t = FindTemplate(name)) return t;
  GameObject* t = GameObject::CreateTemplate(name);
  t->AddComponent<MeshFilter>()->sharedMesh = Primitives::Sphere(0.5f, 20, Color::white());
  auto* r = t->AddComponent<MeshRenderer>();
  r->sharedMaterial = std::make_shared<Material>(ShaderKind::Transparent, Color(1.0f, 0.55f, 0.1f, 0.7f));
  r->castShadows = false;
  t->AddComponent<SpecialAttackEffect>();
  return t;
}

Species ModelSpecies(const std::string& model, int index, bool report) {
  if (auto s = art::SpeciesFromModelName(model)) return *s;
  if (report)
    Debug::LogWarning(fmt::format("CatalogueArt: animal {} has no model named \"{}\"; it is drawn as a wolf",
                                  index, model));
  return Species::Wolf;
}

// The player's animal of one catalogue entry: the art's template with the entry's attacks and the
// mission's components. One per entry, as two animals may share a model but not their attacks.
GameObject* PlayerModel(int index, const CharacterManager::Character& c, Species s) {
  GameObject* t = art::BuildPlayerTemplate(s, 0);
  t->SetName(fmt::format("CatalogueArt/Player/{}-{}", index, art::ModelName(s)));
  auto* controller = t->GetComponent<AnimalController>();
  // Inert until a mission puts it in play: the menu shows the same template on its stand, where
  // the keys and the joystick must not walk it away.
  controller->SetEnabled(false);
  controller->bite.damage = std::max(10.0f, c.CharacterSkills.Damage);
  controller->bite.range = 1.6f;
  controller->specialAttacks.resize(c.CharacterAttack.size());
  for (size_t a = 0; a < c.CharacterAttack.size(); ++a) {
    controller->specialAttacks[a].name = c.CharacterAttack[a].Name;
    controller->specialAttacks[a].damage = static_cast<float>(std::max(10, c.CharacterAttack[a].Damage * 2));
    controller->specialAttacks[a].range = 2.0f;
  }
  auto* effect = t->AddComponent<InitSpcialAttack>();
  effect->SpecialAttack = SpecialAttackTemplate();
  effect->m_AimOrigin = t->transform()->GetChild(0);
  for (auto& attack : controller->specialAttacks)
    attack.OnAttackEffect.AddPersistentListener([e = Ref<InitSpcialAttack>(effect)] {
      if (InitSpcialAttack* init = e.get()) init->InitSpecialAttack();
    });
  auto* death = t->AddComponent<PlayerDeath>();
  controller->OnDeath.AddPersistentListener([d = Ref<PlayerDeath>(death)] {
    if (PlayerDeath* p = d.get()) p->OnPlayerDeath();
  });
  return t;
}

template <typename T, typename Named, typename Fallback>
void Resolve(ArtRef<T>& ref, Named&& byName, Fallback&& fallback, const std::string& where) {
  if (ref) return;
  if (!ref.name.empty()) {
    ref.value = byName(ref.name);
    if (ref) return;
    Debug::LogWarning(
        fmt::format("CatalogueArt: {} names unknown art \"{}\"; its own is used", where, ref.name));
  }
  ref.value = fallback();
}

}  // namespace

void ResolveCatalogueArt(CharacterManager& animals) {
  for (size_t i = 0; i < animals.Characters.size(); ++i) {
    auto& c = animals.Characters[i];
    const int index = static_cast<int>(i);
    // Reported only while unresolved, so a later pass (the gameplay scene's) stays quiet.
    const Species s = ModelSpecies(c.CharacterModel.name.empty() ? "wolf" : c.CharacterModel.name, index,
                                   !c.CharacterModel);
    if (!c.CharacterModel) c.CharacterModel.value = PlayerModel(index, c, s);
    for (size_t k = 0; k < c.CharacterTextures.size(); ++k) {
      auto& skin = c.CharacterTextures[k];
      const int n = static_cast<int>(k);
      const std::string where = fmt::format("animal {} skin {}", index, n);
      Resolve(
          skin.AnimalTexture, art::ResolveTexture, [&] { return art::SkinTexture(s, n); }, where);
      Resolve(
          skin.AnimalSprite, art::ResolveSprite, [&] { return art::SkinPortrait(s, n); }, where);
    }
    for (size_t a = 0; a < c.CharacterAttack.size(); ++a) {
      auto& attack = c.CharacterAttack[a];
      Resolve(
          attack.AttackImage, art::ResolveSprite, [&] { return art::AttackIcon(attack.Name); },
          fmt::format("animal {} attack {}", index, a));
    }
  }
}

void ResolveLevelArt(LevelManager& levels) {
  std::shared_ptr<Sprite>* icons[LevelManager::kSpeciesCount] = {
      &levels.Buffalo, &levels.Cheetah, &levels.Elephant, &levels.Gazelle, &levels.Geraffe, &levels.Hippo,
      &levels.Hyena,   &levels.Loin,    &levels.Rhino,    &levels.Tiger,   &levels.Zebra};
  for (int k = 0; k < LevelManager::kSpeciesCount; ++k)
    if (auto s = art::OpponentSpecies(k); s && !*icons[k]) *icons[k] = art::SpeciesIcon(*s);
}

}  // namespace bf
