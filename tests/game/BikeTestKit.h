/*
 * Builds a small physics world and a rideable bike for tests that derive from the fixture. The
 * constructor sets up the engine services, the ground and the two canvas labels; MakeBike then
 * assembles the bike and stores it in the shared pointers, which Rear and Body read. A test calls
 * MakeBike first and then steps the game with Frames. DropBike removes the bike and its input
 * between runs in the same world, while ground and canvas stay.
 */
#pragma once
// A small bike built in code on flat ground: body, two forks, two wheels on
// hinges, with the in-level labels it writes.
#include <gtest/gtest.h>

#include "app/GameClasses.h"
#include "bike/BikeController.h"
#include "bike/BikeRiderAnim.h"
#include "bike/InputSystem.h"
#include "level/CanvasManager.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace stuntline::test {

class BikeFixture : public ::testing::Test {
 protected:
  BikeFixture() : engine(ProjectSettings::Load(STUNTLINE_ASSET_DIR).value()) {
    RegisterPhysicsClasses(engine.registry());
    input = &engine.AddService<Input>(InputConfig{.headless = true, .openDevices = false});
    physics = &engine.AddService<PhysicsWorld>();
    prefs = &engine.AddService<Preferences>(Preferences::InMemory());
    // Static game state outlives a fixture, so it is reset here before any object is created;
    // otherwise a crash flag set by one test would still be set in the next.
    ResetGameStatics();

    Object& ground = engine.CreateObject("Ground");
    ground.SetTag("Ground");
    ground.SetPosition(Vec3(0, -0.5f, 0));
    // The box is 1 high and centred at y = -0.5, so its top face lies at y = 0, the height that
    // MakeBike's default position counts on.
    ground.AddComponent<BoxCollider>()->SetSize(Vec3(400, 1, 20));

    Object& canvas = engine.CreateObject("Canvas");
    auto* cm = canvas.AddComponent<CanvasManager>();
    Object& air = engine.CreateObject("AirTime", &canvas);
    airLabel = air.AddComponent<Text>();
    air.SetActive(false);
    cm->AirtimeText = Ref<Text>(airLabel);
    flipLabel = engine.CreateObject("Flip", &canvas).AddComponent<Text>();
    cm->flipLabel = Ref<Text>(flipLabel);
  }

  // Root with BikeController; children 0 front fork, 1 rear fork, 2 body, 3 front wheel, 4 rear wheel.
  BikeController& MakeBike(Vec3 at = Vec3(0, 0, 0)) {
    root = &engine.CreateObject("Bike");
    root->SetTag("Player");
    root->SetPosition(at);
    auto part = [&](const char* name, Vec3 p, float mass) -> RigidBody& {
      Object& o = engine.CreateObject(name, root);
      o.SetLocalPosition(p);
      o.layer = 8;
      auto* rb = o.AddComponent<RigidBody>();
      rb->SetMass(mass);
      return *rb;
    };
    // The order of these part calls fixes the child indices under the root, so a new part belongs
    // after the rear wheel.
    RigidBody& frontFork = part("FrontFork", Vec3(0.7f, 0.6f, 0), 1);
    RigidBody& rearFork = part("RearFork", Vec3(-0.7f, 0.6f, 0), 1);
    RigidBody& b = part("Body", Vec3(0, 0.9f, 0), 20);
    b.object().AddComponent<BoxCollider>()->SetSize(Vec3(1.4f, 0.4f, 0.3f));
    // The wheel centres sit 0.35 above the root, equal to their radius, so a bike made at y = 0
    // just touches the ground.
    RigidBody& fw = part("FrontWheel", Vec3(0.8f, 0.35f, 0), 2);
    RigidBody& rw = part("RearWheel", Vec3(-0.8f, 0.35f, 0), 5);
    for (RigidBody* w : {&fw, &rw}) {
      w->object().SetTag("Wheel");
      w->object().AddComponent<SphereCollider>()->SetRadius(0.35f);
      w->object().GetComponent<SphereCollider>()->SetFriction(1.0f);
    }
    frontFork.object().AddComponent<FixedJoint>()->SetConnectedBody(&b);
    rearFork.object().AddComponent<FixedJoint>()->SetConnectedBody(&b);
    for (auto [wheel, fork] : {std::pair{&fw, &frontFork}, std::pair{&rw, &rearFork}}) {
      auto* hinge = wheel->object().AddComponent<HingeJoint>();
      hinge->SetConnectedBody(fork);
      // The bike is laid out along x, so its wheels roll about z.
      hinge->SetAxis(Vec3(0, 0, 1));
    }
    bike = root->AddComponent<BikeController>();
    bike->body = Ref<RigidBody>(&b);
    bike->frontFork = Ref<Object>(&frontFork.object());
    bike->rearFork = Ref<Object>(&rearFork.object());
    bike->frontWheel = Ref<Object>(&fw.object());
    bike->rearWheel = Ref<Object>(&rw.object());
    Object& io = engine.CreateObject("InputSystem");
    inputSystem = io.AddComponent<InputSystem>();
    return *bike;
  }

  // Take the bike and its input away, so that the next MakeBike starts a fresh one.
  void DropBike() {
    engine.Destroy(*root);
    engine.Destroy(inputSystem->object());
    // A frame of zero length lets the engine process the removal without moving game time on. The
    // root, bike and inputSystem pointers are not cleared, so they must not be used until MakeBike
    // has set them again.
    Frames(1, 0.0);
  }

  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
  // Valid only after MakeBike, because bike is null before it.
  RigidBody& Rear() { return *bike->rearWheel->GetComponent<RigidBody>(); }
  RigidBody& Body() { return *bike->body; }

  // Declared before the raw pointers below, which only refer to things the engine holds and must
  // not be deleted by a test.
  Engine engine;
  Input* input = nullptr;
  PhysicsWorld* physics = nullptr;
  Preferences* prefs = nullptr;
  Text* airLabel = nullptr;
  Text* flipLabel = nullptr;
  Object* root = nullptr;
  BikeController* bike = nullptr;
  InputSystem* inputSystem = nullptr;
};

}  // namespace stuntline::test
