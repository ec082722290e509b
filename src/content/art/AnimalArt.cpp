#include "content/art/AnimalArt.h"

#include <vector>

#include "content/art/AnimalBuild.h"
#include "core/AnimalBody.h"
#include "platform/engine/GameObject.h"
#include "platform/packages/AnimalController.h"
#include "platform/packages/CreatureAI.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace bf::art {

namespace {

// Builds the parts under `root`. The head, legs and tail wear what the body draws: code that skins
// an animal changes the body's material (its AnimalBody mesh) only.
GameObject* Assemble(GameObject* root, Species s, int skin) {
  skin = CheckedSkin(s, skin);
  const std::shared_ptr<const Parts> shared = CachedParts(s);
  const Parts& parts = *shared;
  auto material = std::make_shared<Material>(ShaderKind::Lit, Color::white());
  material->name = std::string(ModelName(s)) + "-skin";
  material->mainTexture = SkinTexture(s, skin);
  auto* model = root->AddComponent<AnimalModel>();
  model->species = s;
  model->skin = skin;
  model->strideLength = std::max(0.4f, PlanFor(s).shoulder * 1.6f);
  Transform* bodyT = nullptr;
  Renderer* bodyRenderer = nullptr;
  for (int i = 0; i < kPartCount; ++i) {
    // The body carries the rest, so its bob and leaps take the head, legs and tail along.
    GameObject* g = GameObject::Create(kPartNames[i], i == kBody ? root->transform() : bodyT);
    if (i == kBody) bodyT = g->transform();
    g->transform()->SetLocalPosition(parts.pivot[i] - (i == kBody ? Vector3(0) : parts.pivot[kBody]));
    std::shared_ptr<Mesh> mesh = PartForSkin(s, skin, i);
    Ref<Transform> t(g->transform());
    if (i == kBody) {
      auto* r = g->AddComponent<SkinnedMeshRenderer>();
      r->sharedMesh = mesh;
      r->sharedMaterial = material;
      root->AddComponent<AnimalBody>()->AnimalBodyMesh = r;
      bodyRenderer = r;
      model->body = t;
    } else {
      g->AddComponent<MeshFilter>()->sharedMesh = mesh;
      auto* r = g->AddComponent<MeshRenderer>();
      r->sharedMaterial = material;
      r->WearMaterialOf(bodyRenderer);  // the head, legs and tail wear whatever skin the body wears
      if (i == kHead)
        model->head = t;
      else if (i == kTail)
        model->tail = t;
      else
        model->legs[i - kLegFL] = t;
    }
  }
  return root;
}

}  // namespace

GameObject* BuildAnimalModel(Species s, int skin, Transform* parent) {
  GameObject* root = GameObject::Create(std::string(ModelName(s)), parent);
  return Assemble(root, s, skin);
}

// Differs from BuildAnimalModel only in the root, which is made as a template and has no parent.
GameObject* BuildAnimalTemplate(Species s, int skin) {
  GameObject* root = GameObject::CreateTemplate(std::string(ModelName(s)));
  return Assemble(root, s, skin);
}

}  // namespace bf::art
