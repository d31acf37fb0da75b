#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

namespace platform {

// Only the settings travel with a copy: the copy joins the world on its own when it is enabled.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger(other.isTrigger), center(other.center) {}

Collider::~Collider() {
  // Normally OnDisable has taken the collider out already; this covers a component destroyed
  // without its hooks, so the world never keeps a pointer to freed memory.
  if (world) world->Remove(*this);
}

void Collider::OnEnable() { GetScene().Service<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (world) world->Remove(*this);
}

}  // namespace platform
