#pragma once
// A headless engine with a physics world, and builders for the small scenes
// the physics suites use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

namespace stuntline::test {

/// Writes every contact report it gets as "label:Kind:other".
class ContactLog : public Behaviour {
 public:
  std::string label = "?";
  std::vector<std::string>* log = nullptr;
  std::function<void(Collider&)> onTriggerEnter;
  std::function<void(Collision&)> onCollisionEnter;
  std::vector<Collision> collisions;

  void OnTriggerEnter(Collider& other) override {
    Write("TriggerEnter", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(Collider& other) override { Write("TriggerExit", other); }
  void OnCollisionEnter(Collision& c) override {
    Write("CollisionEnter", c.collider());
    collisions.push_back(c);
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionExit(Collision& c) override { Write("CollisionExit", c.collider()); }

 private:
  void Write(const char* kind, Collider& other) {
    if (log) log->push_back(label + ":" + kind + ":" + other.object().name());
  }
};

/// Positions and rotations of the objects, one after another, to compare to the bit.
inline std::vector<float> Poses(const std::vector<Object*>& objects) {
  std::vector<float> poses;
  for (const Object* o : objects) {
    const Vec3 p = o->position();
    const Quat q = o->rotation();
    poses.insert(poses.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
  }
  return poses;
}

class PhysicsFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.02f;

  PhysicsFixture() : engine(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value()), world(engine.AddService<PhysicsWorld>()) {
    RegisterPhysicsClasses(engine.registry());
    engine.registry().Class<ContactLog>("ContactLog").Field("label", &ContactLog::label);
  }

  /// Run n fixed steps, one frame each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }

  int Layer(const char* name) const { return engine.settings().LayerFromName(name).value(); }

  /// A static box whose top face is at y = top.
  Object& Ground(float top = 0.0f, std::string name = "Ground") {
    Object& o = engine.CreateObject(std::move(name));
    o.SetPosition({0.0f, top - 0.5f, 0.0f});
    o.AddComponent<BoxCollider>()->SetSize({200.0f, 1.0f, 20.0f});
    return o;
  }

  /// A dynamic box of the given size and mass.
  Object& Box(Vec3 position, Vec3 size = Vec3(1.0f), float mass = 1.0f, std::string name = "Box", Object* parent = nullptr) {
    Object& o = engine.CreateDormant(std::move(name), parent);
    o.SetPosition(position);
    engine.Announce(o);
    o.AddComponent<BoxCollider>()->SetSize(size);
    o.AddComponent<RigidBody>()->SetMass(mass);
    return o;
  }

  ContactLog& Listen(Object& o, std::string label) {
    auto* l = o.AddComponent<ContactLog>();
    l->label = std::move(label);
    l->log = &log;
    return *l;
  }

  Engine engine;
  PhysicsWorld& world;
  std::vector<std::string> log;
};

}  // namespace stuntline::test
