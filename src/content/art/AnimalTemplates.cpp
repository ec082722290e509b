#include "content/art/AnimalTemplates.h"

#include "content/art/AnimalArt.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/packages/WorldHealthBar.h"
#include "platform/physics/CapsuleCollider.h"

namespace bf::art {

namespace {

CapsuleCollider* AddBody(GameObject* root, Species s) {
  auto* c = root->AddComponent<CapsuleCollider>();
  const float r = std::min(BodyRadius(s), ShoulderHeight(s) * 0.5f);
  c->radius = r;
  c->direction = 2;  // along the body
  c->height = std::max(2 * r, BodyRadius(s) * 3.0f);
  c->center = {0, ShoulderHeight(s) * 0.6f, 0};
  return c;
}

}  // namespace

GameObject* BuildOpponentTemplate(Species s) {
  GameObject* root = GameObject::CreateTemplate(std::string(ModelName(s)));
  root->SetLayer(kAnimalLayer);
  auto* ai = root->AddComponent<CreatureAI>();
  ai->ApplyProfile(CreatureProfileFor(ModelName(s)));
  ai->radius = BodyRadius(s);
  ai->herdGroup = static_cast<int>(s);
  AddBody(root, s);
  auto* bar = root->AddComponent<WorldHealthBar>();
  bar->height = ShoulderHeight(s) * (s == Species::Giraffe ? 1.9f : 1.35f) + 0.3f;
  bar->size = {std::clamp(BodyRadius(s) * 2.0f, 0.8f, 2.0f), 0.14f};
  BuildAnimalModel(s, 0, root->transform());
  return root;
}

GameObject* BuildPlayerTemplate(Species s, int skin) {
  GameObject* root = GameObject::CreateTemplate(std::string(ModelName(s)));
  root->SetTag("Player");
  root->SetLayer(kAnimalLayer);
  auto* ac = root->AddComponent<AnimalController>();
  ac->radius = BodyRadius(s);
  AddBody(root, s);
  BuildAnimalModel(s, skin, root->transform());
  return root;
}

}  // namespace bf::art
