#include "camera/MyCamera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace bf {

Transform* Rays::castray(Vector3 position, Vector3 direction) {
  if (!Physics::Raycast(position, direction, hit)) return nullptr;
  return hit.transform;
}

bool Rays::Matches(const GameObject& object) const {
  if (layer == 0 && !Tag.empty()) return object.tag() == Tag;
  if (Tag.empty() && layer != 0) return object.layer() == layer;
  // With neither condition set nothing matches, also an object that is itself untagged on layer 0.
  if (Tag.empty()) return false;
  return object.tag() == Tag && object.layer() == layer;
}

void Rays::TapStep(Transform* trans) {
  const bool touching = Input::touchCount() > 0;
  if (!touching && !Input::GetButtonDown("Fire1")) return;
  Camera* main = Camera::main();
  if (!main) return;
  Vector2 screen = touching ? Input::GetTouch(0).position : Vector2(Input::mousePosition());
  ray = main->ScreenPointToRay(Vector3(screen, 0));
  if (!Physics::Raycast(ray, hit, 100.0f) || !hit.transform) return;
  if (!Matches(*hit.transform->gameObject())) return;
  MyCamera* camera = trans ? trans->gameObject()->GetComponent<MyCamera>() : nullptr;
  if (!camera || camera->Rotation.targetObject == hit.transform) return;
  camera->Rotation.targetObject = hit.transform;
  camera->Rotation.Arrange = true;
}

void MyCamera::Start() {
  // A designed interval of zero or less would make the check a single call; it then runs every frame.
  InvokeRepeating(&MyCamera::check, 1.0f, RaysCaster.refreshrate > 0 ? RaysCaster.refreshrate : 1e-4f);
  Rotation.Start(transform());
}

void MyCamera::check() {
  hit = RaysCaster.castray(transform()->position(), transform()->forward());
  if (hit && hit->gameObject()->tag() == "obstacle") obstacle = hit;
}

void MyCamera::RunStep(everyFrameOptions step) {
  if (Rotation.Frame == step) Rotation.Move(transform());
  if (RaysCaster.Frame == step) RaysCaster.TapStep(transform());
}

void MyCamera::Update() { RunStep(everyFrameOptions::EveryFrame); }
void MyCamera::FixedUpdate() { RunStep(everyFrameOptions::PhysicsStep); }

void MyCamera::LateUpdate() {
  FadeObstacle();
  RunStep(everyFrameOptions::AfterFrame);
}

void MyCamera::FadeObstacle() {
  if (!obstacle) return;
  // The obstacle's own renderer, else the first one of its model below it; scenery without one has
  // nothing to fade.
  GameObject* object = obstacle->gameObject();
  auto* renderer = object->GetComponent<MeshRenderer>();
  if (!renderer) renderer = object->GetComponentInChildren<MeshRenderer>();
  if (!renderer || !renderer->drawnMaterial()) return;
  const float goal = obstacle == hit ? 0.0f : 1.0f;
  Material* own = renderer->material();
  float now = own->GetFloat("_Transparency", 1.0f);
  own->SetFloat("_Transparency", Mathf::Lerp(now, goal, Mathf::Clamp01(2.0f * Time::deltaTime())));
}

}  // namespace bf
