/*
 * Holds a body's settings and velocities and passes them to its Bullet body while it is in a
 * world. Setters store the value in a field first, and many then push it on if state_ is set.
 * Velocity, force and sleep calls go through Live(), which lets the world finish pending rebuilds
 * before the Bullet body is touched. Without a state, velocity calls work on the stored fields
 * instead, while sleep calls have no effect.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldCore.h"

namespace stuntline {

using physics_detail::FromBt;
using physics_detail::ToBt;

RigidBody::RigidBody() = default;
RigidBody::~RigidBody() = default;

void RigidBody::OnEnable() {
  world_ = engine().Service<PhysicsWorld>();
  // Without a physics world the body stays inert: world_ is null, so OnDisable skips the removal,
  // and state_ is never reached through it.
  if (!world_) {
    LogWarning("physics", "{}: rigid body without a physics world", object().Path());
    return;
  }
  world_->AddBody(*this);
}

void RigidBody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void RigidBody::SetMass(float mass) {
  // The floor keeps the mass above zero, since AddForce divides by it for a body outside a world.
  mass = std::max(mass, 1e-7f);
  if (mass == mass_) return;
  mass_ = mass;
  if (!state_) return;
  world_->core().ComputeMassProperties(*state_);
  world_->BodySettingsChanged(*this);
}

// Negative drag would make the factor 1 / (1 + drag * dt) exceed 1 and speed the body up. With
// drag 2 and dt 0.02 the factor is about 0.96. Only the field changes; no settings push follows.
void RigidBody::SetDrag(float drag) { drag_ = std::max(0.0f, drag); }
void RigidBody::SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }

void RigidBody::SetUseGravity(bool use) {
  if (use == useGravity_) return;
  useGravity_ = use;
  if (state_) world_->BodySettingsChanged(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Unlike the other switches, this one rebuilds the whole body instead of reapplying its
  // settings.
  if (state_) world_->core().RebuildBody(*state_);
}

void RigidBody::SetFreezeRotation(bool freeze) {
  if (freeze == freezeRotation_) return;
  freezeRotation_ = freeze;
  if (state_) world_->BodySettingsChanged(*this);
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
  if (static_cast<int>(constraints) == constraints_) return;
  constraints_ = static_cast<int>(constraints);
  if (state_) world_->BodySettingsChanged(*this);
}

void RigidBody::SetMaxAngularVelocity(float radiansPerSecond) { maxAngularVelocity_ = std::max(0.0f, radiansPerSecond); }

void RigidBody::SetSleepThreshold(float threshold) {
  sleepThreshold_ = std::max(0.0f, threshold);
  if (state_) world_->BodySettingsChanged(*this);
}

Vec3 RigidBody::centerOfMass() const {
  physics_detail::BodyState* const state = Live();
  if (state) return state->com;
  return hasCustomCenterOfMass_ ? customCenterOfMass_ : Vec3(0.0f);
}

void RigidBody::SetCenterOfMass(Vec3 local) {
  // Flag and value are kept even with no state, so centerOfMass() can answer from them outside a
  // world.
  hasCustomCenterOfMass_ = true;
  customCenterOfMass_ = local;
  if (state_) world_->core().ApplyCenterOfMass(*state_, local);
}

void RigidBody::ResetCenterOfMass() {
  hasCustomCenterOfMass_ = false;
  // Live() is needed here because naturalCom must come from a finished rebuild, not from an older
  // set of colliders.
  if (physics_detail::BodyState* const state = Live()) world_->core().ApplyCenterOfMass(*state, state->naturalCom);
}

Vec3 RigidBody::worldCenterOfMass() const {
  physics_detail::BodyState* const state = Live();
  if (state) return FromBt(state->rigid->getCenterOfMassPosition());
  // With no state, centerOfMass() gives the custom centre or the object's origin, which is then
  // taken to world space.
  return object().TransformPoint(centerOfMass());
}

Vec3 RigidBody::inertiaTensor() const {
  physics_detail::BodyState* const state = Live();
  return state ? state->inertia : Vec3(1.0f);
}

Vec3 RigidBody::velocity() const {
  physics_detail::BodyState* const state = Live();
  return state ? FromBt(state->rigid->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(Vec3 velocity) {
  // Fetched before the write, so any pending rebuild is done by the time the velocity reaches the
  // Bullet body.
  physics_detail::BodyState* const state = Live();
  velocity_ = velocity;
  if (!state) return;
  state->rigid->setLinearVelocity(ToBt(velocity));
  // Bullet does not wake a body on a velocity write, so a sleeping one would not move. Setting
  // zero leaves it asleep.
  if (!state->kinematic && velocity != Vec3(0.0f)) state->rigid->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
  physics_detail::BodyState* const state = Live();
  return state ? FromBt(state->rigid->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(Vec3 angularVelocity) {
  physics_detail::BodyState* const state = Live();
  angularVelocity_ = angularVelocity;
  if (!state) return;
  state->rigid->setAngularVelocity(ToBt(angularVelocity));
  if (!state->kinematic && angularVelocity != Vec3(0.0f)) state->rigid->activate(true);
}

Vec3 RigidBody::GetPointVelocity(Vec3 worldPoint) const {
  physics_detail::BodyState* const state = Live();
  // Linear velocity plus spin cross arm: a spin of (0, 0, 2) at an arm of (1, 0, 0) adds (0, 2,
  // 0).
  if (!state) return velocity_ + glm::cross(angularVelocity_, worldPoint - worldCenterOfMass());
  const btRigidBody& rigid = *state->rigid;
  // Despite Bullet's name for it, the argument is an offset from the centre of mass in world axes.
  return FromBt(rigid.getVelocityInLocalPoint(ToBt(worldPoint) - rigid.getCenterOfMassPosition()));
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
  physics_detail::BodyState* const state = Live();
  if (!state) {
    // Outside a world only the instant modes count: an impulse of 10 on mass 2 adds 5. Force and
    // Acceleration need a step to act over and are dropped.
    if (mode == ForceMode::VelocityChange) velocity_ += force;
    if (mode == ForceMode::Impulse) velocity_ += force / mass_;
    return;
  }
  if (state->kinematic) return;
  btRigidBody& rigid = *state->rigid;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: rigid.applyCentralForce(f); break;
    // Bullet divides by mass when it integrates, so multiplying here cancels it: acceleration 3 on
    // mass 2 is applied as force 6.
    case ForceMode::Acceleration: rigid.applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: rigid.applyCentralImpulse(f); break;
    // setLinearVelocity ignores the linear factor that Bullet's force and impulse calls apply, so
    // it is multiplied in here; otherwise locked axes would gain speed.
    case ForceMode::VelocityChange: rigid.setLinearVelocity(rigid.getLinearVelocity() + f * rigid.getLinearFactor()); break;
  }
  rigid.activate(true);
}

// Only the object's rotation is applied, so its scale does not change the strength of the force.
void RigidBody::AddRelativeForce(Vec3 force, ForceMode mode) { AddForce(object().rotation() * force, mode); }

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
  physics_detail::BodyState* const state = Live();
  if (!state) {
    // An impulse is dropped too, unlike in AddForce, because turning it into spin takes an inertia
    // that only a live body has.
    if (mode == ForceMode::VelocityChange) angularVelocity_ += torque;
    return;
  }
  if (state->kinematic) return;
  btRigidBody& rigid = *state->rigid;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: rigid.applyTorque(t); break;
    case ForceMode::Acceleration: {
      // Torque that gives this angular acceleration: the world inertia times it.
      const btMatrix3x3 inverse = rigid.getInvInertiaTensorWorld();
      // Bullet keeps the inverse, so it is inverted back: an inverse of 0.5 about an axis means
      // inertia 2, and acceleration 3 there needs torque 6.
      rigid.applyTorque(inverse.inverse() * t);
      break;
    }
    case ForceMode::Impulse: rigid.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
      rigid.setAngularVelocity(rigid.getAngularVelocity() + t * rigid.getAngularFactor());
      break;
  }
  rigid.activate(true);
}

void RigidBody::AddRelativeTorque(Vec3 torque, ForceMode mode) { AddTorque(object().rotation() * torque, mode); }

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  physics_detail::BodyState* const state = Live();
  if (!state) {
    // With no live body the point is ignored: the linear part may be stored, but no spin results.
    AddForce(force, mode);
    return;
  }
  if (state->kinematic) return;
  btRigidBody& rigid = *state->rigid;
  const btVector3 arm = ToBt(worldPoint) - rigid.getCenterOfMassPosition();
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: rigid.applyForce(f, arm); break;
    case ForceMode::Acceleration: rigid.applyForce(f * mass_, arm); break;
    case ForceMode::Impulse: rigid.applyImpulse(f, arm); break;
    // Sent as an impulse so that the arm also yields spin: a change of 3 on mass 2 becomes impulse
    // 6, which Bullet divides back to 3 for the linear part.
    case ForceMode::VelocityChange: rigid.applyImpulse(f * mass_, arm); break;
  }
  rigid.activate(true);
}

bool RigidBody::IsSleeping() const {
  physics_detail::BodyState* const state = Live();
  // Kinematic bodies never report as sleeping, whatever their activation state.
  return state && !state->kinematic && !state->rigid->isActive();
}

void RigidBody::Sleep() {
  physics_detail::BodyState* const state = Live();
  if (!state || state->kinematic) return;
  btRigidBody& rigid = *state->rigid;
  rigid.setLinearVelocity(btVector3(0, 0, 0));
  rigid.setAngularVelocity(btVector3(0, 0, 0));
  // A body marked DISABLE_DEACTIVATION is stopped but stays awake.
  if (rigid.getActivationState() != DISABLE_DEACTIVATION) rigid.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  physics_detail::BodyState* const state = Live();
  // The true forces activation, which Bullet would otherwise skip for static and kinematic bodies.
  if (state) state->rigid->activate(true);
}

physics_detail::BodyState* RigidBody::Live() const {
  // A non-null state_ implies world_ is set, since only a body added to a world gets one. state_
  // is read again after Settle, so the caller gets the pointer as it stands once rebuilds are
  // done.
  if (state_) world_->core().Settle();
  return state_;
}

}  // namespace stuntline
