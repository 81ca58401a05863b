/*
 * Adds a joint to the physics world when enabled and removes it when disabled. Setters store their
 * value before calling SettingsChanged, which passes the news on only while the joint has a state.
 */
#include "platform/physics/Joint.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

namespace stuntline {

Joint::Joint() = default;
Joint::~Joint() = default;

void Joint::OnEnable() {
  world_ = engine().Service<PhysicsWorld>();
  if (!world_) {
    LogWarning("physics", "{}: joint without a physics world", object().Path());
    return;
  }
  world_->AddJoint(*this);
}

void Joint::OnDisable() {
  // The pointer is null when OnEnable found no world, and then there is nothing to remove.
  if (world_) world_->RemoveJoint(*this);
}

void Joint::SettingsChanged() {
  if (state_) world_->JointSettingsChanged(*this);
}

void Joint::SetConnectedBody(RigidBody* body) {
  connectedBody_ = Ref<RigidBody>(body);
  SettingsChanged();
}

void Joint::SetAnchor(Vec3 anchor) {
  anchor_ = anchor;
  SettingsChanged();
}

void Joint::SetAxis(Vec3 axis) {
  axis_ = axis;
  SettingsChanged();
}

void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  SettingsChanged();
}

}  // namespace stuntline
