/*
 * Adds velocity times frame time to the world position, so speed ignores frame rate.
 */
#include "camera/Movement.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"

namespace bf {

void Movement::Update() { transform()->SetPosition(transform()->position() + movementVector * Time::deltaTime()); }

}  // namespace bf
