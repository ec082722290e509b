/*
 * Puts together the root object of an opponent or a player's animal. Both get the species' name,
 * the animal layer, a capsule sized from body radius and shoulder height, and the model; the
 * opponent adds an AI and a health bar, the player a controller, a victory pose and a camera. The
 * player's children are found by index elsewhere, so the order in which they are created must not
 * change.
 */
#include "content/art/AnimalTemplates.h"

#include "content/OpponentStrength.h"
#include "content/art/AnimalArt.h"
#include "core/AnimalBody.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/packages/WorldHealthBar.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/Camera.h"

namespace bf::art {

namespace {

CapsuleCollider* AddBody(GameObject* root, Species s) {
  auto* c = root->AddComponent<CapsuleCollider>();
  // The cap keeps the capsule off the ground: with shoulder 1.0 and body radius 0.6, r is 0.5 and
  // the centre 0.6 high, which leaves 0.1 below.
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
  root->AddComponent<OpponentStrength>();  // after the AI: it scales what the AI woke with
  AddBody(root, s);
  auto* bar = root->AddComponent<WorldHealthBar>();
  // A shoulder of 1.0 puts the bar at 1.65; the giraffe's larger factor makes room for its neck.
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
  ac->stats.stats = {Stat("Stamina", 100, 100, 8), Stat("Health", 100, 100)};
  AddBody(root, s);
  const float shoulder = ShoulderHeight(s), reach = BodyRadius(s);

  GameObject* aim = GameObject::Create("AimOrigin", root->transform());
  aim->transform()->SetLocalPosition({0, shoulder * 0.6f, reach * 2.0f + 1.5f});
  GameObject::Create("MinimapMarker", root->transform())->transform()->SetLocalPosition({0, shoulder, 0});
  GameObject* model = BuildAnimalModel(s, skin, root->transform());
  root->AddComponent<AnimalBody>()->AnimalBodyMesh = model->GetComponent<AnimalBody>()->AnimalBodyMesh;

  // The victory pose: the same animal standing proud, head up (its first child is the skinned body).
  GameObject* pose = BuildAnimalModel(s, skin, root->transform());
  pose->SetName("VictoryPose");
  if (Transform* head = pose->transform()->Find("Body/Head")) head->Rotate({-25, 0, 0});
  pose->SetActive(false);

  // Beside and in front of the animal, turned so that the animal stands left of the screen's centre.
  GameObject* camera = GameObject::Create("VictoryCamera", root->transform());
  // For reach 0.5 and shoulder 1.0 this is 1.6, so the camera stands at (2.08, 1.6, 3.04).
  const float size = std::max(reach * 2.5f, shoulder * 1.6f);
  camera->transform()->SetLocalPosition({size * 1.3f, shoulder + 0.6f, size * 1.9f});
  camera->transform()->LookAt(Vector3(0, shoulder * 0.75f, 0));
  // Must follow LookAt, which sets the whole rotation and would wipe out this turn.
  camera->transform()->Rotate({0, 24, 0}, true);
  auto* cam = camera->AddComponent<Camera>();
  cam->depth = 4;
  camera->SetActive(false);
  return root;
}

}  // namespace bf::art
