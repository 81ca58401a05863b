/*
 * Forwards the engine's frame calls, the game's queries and the components' changes to one
 * WorldCore, which does the physics. The core is made in Attach; until then queries give defaults
 * and the public setters that need it do nothing. The component calls at the end mostly use the
 * core unchecked, so Attach must come before them. The trigger default, debug switch, step count
 * and timing are kept here, outside the core.
 */
#include "platform/physics/PhysicsWorld.h"

#include <cassert>
#include <chrono>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WorldCore.h"

namespace stuntline {

// Defined here because the unique_ptr member needs the full WorldCore type, which the header only
// declares.
PhysicsWorld::PhysicsWorld() = default;
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Attach(Engine& engine) {
  assert(!core_ && "a physics world serves one engine");
  core_ = std::make_unique<physics_detail::WorldCore>(engine);
}

// Starts the frame's sum afresh; FixedStep adds to it, so two steps of 1.5 ms in one frame read as
// 3 ms.
void PhysicsWorld::BeginFrame(double) { frameStepMs_ = 0; }

void PhysicsWorld::FixedStep(float dt) {
  if (!core_) return;
  const auto start = std::chrono::steady_clock::now();
  core_->Step(dt);
  ++steps_;
  frameStepMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void PhysicsWorld::Render(float alpha) {
  if (core_) core_->Render(alpha);
}

Vec3 PhysicsWorld::gravity() const {
  // Before Attach this reports the default, and a SetGravity made that early is not remembered.
  return core_ ? physics_detail::FromBt(core_->world().getGravity()) : Vec3(0.0f, -9.81f, 0.0f);
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
  if (core_) core_->world().setGravity(physics_detail::ToBt(gravity));
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t layerMask, TriggerQuery triggers) {
  if (!core_) return std::nullopt;
  // Ignore and Collide override the global switch; only UseGlobal reads it.
  const bool hitTriggers = triggers == TriggerQuery::UseGlobal ? queriesHitTriggers_ : triggers == TriggerQuery::Collide;
  return core_->Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (core_) core_->IgnorePair(a, b, ignore);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  // Without a core no pair counts as ignored.
  return core_ && core_->PairIgnored(a, b);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (core_) core_->IgnoreLayers(layerA, layerB, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return core_ && core_->LayersIgnored(layerA, layerB);
}

std::vector<PhysicsWorld::DebugLine> PhysicsWorld::DebugLines() {
  // Stops before the core is asked, so no outlines are gathered while the switch is off.
  if (!core_ || !debugDraw_) return {};
  return core_->DebugLines();
}

int PhysicsWorld::bodyCount() const { return core_ ? core_->bodyCount() : 0; }
int PhysicsWorld::colliderCount() const { return core_ ? core_->colliderCount() : 0; }

void PhysicsWorld::AddBody(RigidBody& body) { core_->AddBody(body); }
void PhysicsWorld::RemoveBody(RigidBody& body) { core_->RemoveBody(body); }
void PhysicsWorld::BodySettingsChanged(RigidBody& body) {
  // A body that is not in the world has no state; its fields already hold the new values, so there
  // is nothing to push.
  if (body.state_) core_->ApplyBodySettings(*body.state_);
}
void PhysicsWorld::AddCollider(Collider& collider) { core_->AddCollider(collider); }
void PhysicsWorld::RemoveCollider(Collider& collider) { core_->RemoveCollider(collider); }
// A changed shape or joint is rebuilt rather than adjusted in place.
void PhysicsWorld::ColliderShapeChanged(Collider& collider) { core_->RebuildCollider(collider); }
void PhysicsWorld::AddJoint(Joint& joint) { core_->AddJoint(joint); }
void PhysicsWorld::RemoveJoint(Joint& joint) { core_->RemoveJoint(joint); }
void PhysicsWorld::JointSettingsChanged(Joint& joint) { core_->RebuildJoint(joint); }

}  // namespace stuntline
