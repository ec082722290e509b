#include "camera/MyCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/packages/AnimalController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/EventSystem.h"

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
  if (playerSteers) Rotation.steered = true;
  Rotation.Start(transform());
}

void MyCamera::check() {
  // The steered camera looks at its target from wherever the player turned it: what stands on that
  // line is what hides the animal.
  const Vector3 from = transform()->position();
  Vector3 along = transform()->forward();
  if (playerSteers && Rotation.targetObject && glm::length(Pivot() - from) > 1e-3f) along = Pivot() - from;
  hit = RaysCaster.castray(from, along);
  if (hit && hit->gameObject()->tag() == "obstacle") obstacle = hit;
}

Vector3 MyCamera::Pivot() const {
  return Rotation.targetObject->position() - Rotation.targetOffset;
}

void MyCamera::ReadSteering() {
  InputState* in = Input::state();
  if (!in) return;
  EventSystem* ui = EventSystem::current();
  auto onWidget = [ui](Vector2 at) { return ui && ui->RaycastTop(at) != nullptr; };

  // Fingers: one that comes down on no widget orbits; two such fingers pinch. A finger on the
  // stick or a button is not the camera's, for as long as it stays down.
  const std::vector<Touch>& touches = in->touches();
  std::erase_if(freeFingers_, [&](int id) {
    auto t = std::find_if(touches.begin(), touches.end(), [id](const Touch& x) { return x.fingerId == id; });
    return t == touches.end() || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
  });
  for (const Touch& t : touches)
    if (t.phase == TouchPhase::Began && std::find(freeFingers_.begin(), freeFingers_.end(), t.fingerId) == freeFingers_.end() &&
        !onWidget(t.position))
      freeFingers_.push_back(t.fingerId);
  std::vector<const Touch*> free;
  for (const Touch& t : touches)
    if (std::find(freeFingers_.begin(), freeFingers_.end(), t.fingerId) != freeFingers_.end()) free.push_back(&t);

  Vector2 look{0, 0};
  if (free.size() == 1) {
    look += free[0]->deltaPosition * orbitPerPixel;
    pinchSpan_ = -1;
  } else if (free.size() >= 2) {
    const float span = glm::length(free[0]->position - free[1]->position);
    if (pinchSpan_ >= 0) Rotation.zoomInput += (span - pinchSpan_) * pinchPerPixel;
    pinchSpan_ = span;
  } else {
    pinchSpan_ = -1;
  }

  // The mouse, when no finger drives it: a left-button drag that began on no widget.
  if (touches.empty()) {
    if (in->mouseButtonDown(0) && !onWidget(in->mousePosition())) mouseOrbit_ = true;
    if (!in->mouseButton(0)) mouseOrbit_ = false;
    if (mouseOrbit_) look += in->mouseDelta() * orbitPerPixel;
  } else {
    mouseOrbit_ = false;
  }

  const Vector2 stick{in->GetAxis("Look X"), in->GetAxis("Look Y")};
  look += stick;
  Rotation.lookInput += look;
  Rotation.drag = mouseOrbit_ || free.size() == 1 || stick != Vector2(0, 0);
}

void MyCamera::KeepClear() {
  Transform* target = Rotation.targetObject.get();
  if (!target) return;
  Transform* self = transform();
  const Vector3 pivot = Pivot();
  const Vector3 wanted = self->position();
  const Vector3 offset = wanted - pivot;
  const float length = glm::length(offset);
  if (length < 1e-4f) return;
  const Vector3 dir = offset / length;
  auto ours = [target](const Collider* c) {
    return c && c->gameObject() && c->gameObject()->transform()->IsChildOf(target);
  };
  auto encloses = [&](const Collider* c) {
    for (Collider* o : Physics::OverlapSphere(wanted, clearance, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore))
      if (o == c) return true;
    return false;
  };

  // Sweep the camera's sphere out from the target. Scenery tagged "obstacle" that only stands in
  // between is faded by the view check; the camera is pulled in before anything else it meets,
  // and before an obstacle that it would end inside.
  float allowed = length;
  float from = 0;
  for (int pass = 0; pass < 6 && from < length; ++pass) {
    RaycastHit h;
    if (!Physics::SphereCast(pivot + dir * from, clearance, dir, h, length - from, Physics::DefaultRaycastLayers,
                             QueryTriggerInteraction::Ignore))
      break;
    const float at = from + h.distance;
    GameObject* object = h.collider ? h.collider->gameObject() : nullptr;
    const bool passable = ours(h.collider) || (object && object->tag() == "obstacle" && !encloses(h.collider));
    if (!passable) {
      allowed = at;
      break;
    }
    from = at + 2 * clearance + 0.05f;  // start beyond it: what the sweep begins inside is not met
  }
  // A thin ray catches what the sweep began inside of (an animal pressed against the target).
  for (const RaycastHit& h : Physics::RaycastAll(pivot, dir, allowed + clearance, Physics::DefaultRaycastLayers,
                                                  QueryTriggerInteraction::Ignore)) {
    GameObject* object = h.collider ? h.collider->gameObject() : nullptr;
    if (ours(h.collider) || (object && object->tag() == "obstacle" && !encloses(h.collider))) continue;
    allowed = std::min(allowed, std::max(0.0f, h.distance - clearance));
    break;
  }
  Vector3 place = pivot + dir * allowed;
  // Never below the ground, whatever the sweep missed.
  float ground = 0;
  if (Physics::TerrainHeight(place.x, place.z, ground) && place.y < ground + clearance) place.y = ground + clearance;
  if (place != wanted) self->SetPosition(place);
}

void MyCamera::UpdateMoveFrame() {
  Transform* target = Rotation.targetObject.get();
  if (!target) return;
  if (!moveFrame) moveFrame = GameObject::Create("Camera Heading")->transform();
  auto* animal = target->gameObject()->GetComponent<AnimalController>();
  if (target != framedTarget_) {
    framedTarget_ = target;
    if (animal) animal->cameraTransform = moveFrame;
  }
  Vector3 f = transform()->forward();
  f.y = 0;
  if (glm::length(f) < 1e-3f) return;
  const float cameraYaw = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  // A move that is held keeps the heading it began with (the camera swinging round behind the
  // animal would otherwise turn it on and on), unless the player turns the camera; a new move (a key
  // pressed or let go, the stick pushed another way) is read from the view as it is now.
  Vector2 held{Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")};
  if (animal) held += animal->joystick;
  const bool moving = glm::length(held) > 0.1f;
  const bool newMove = glm::length(held - framedMove_) > 0.35f;
  if (!moving || newMove || Rotation.drag) {
    moveFrame->SetEulerAngles({0, cameraYaw, 0});
    framedMove_ = held;
  }
}

void MyCamera::RunStep(everyFrameOptions step) {
  if (Rotation.Frame == step) {
    Rotation.Move(transform());
    if (playerSteers) KeepClear();
  }
  if (RaysCaster.Frame == step) RaysCaster.TapStep(transform());
}

void MyCamera::Update() {
  if (playerSteers) {
    ReadSteering();
    UpdateMoveFrame();
  }
  RunStep(everyFrameOptions::EveryFrame);
}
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
