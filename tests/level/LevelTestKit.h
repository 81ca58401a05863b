#pragma once
// An engine with every game class over this suite's small data folder, an
// in-memory store, and helpers to place the course objects in code.
#include <gtest/gtest.h>

#include "app/GameClasses.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace stuntline::test {

class LevelFixture : public ::testing::Test {
 protected:
  LevelFixture() {
    ResetGameStatics();
    auto settings = ProjectSettings::Load(STUNTLINE_TEST_DATA);
    EXPECT_TRUE(settings) << "the suite's project settings";
    engine = std::make_unique<Engine>(settings ? std::move(*settings) : ProjectSettings::Defaults(STUNTLINE_TEST_DATA));
    RegisterGameClasses(*engine);
    prefs = &engine->AddService<Preferences>(Preferences::InMemory());
    engine->AddService<PhysicsWorld>();
  }
  ~LevelFixture() override { ResetGameStatics(); }

  void Frames(int n, double dt = 1.0 / 60) {
    for (int f = 0; f < n; ++f) engine->Frame(dt);
  }
  Object& Make(const std::string& name, Object* parent = nullptr) { return engine->CreateObject(name, parent); }
  Button& MakeButton(const std::string& name) { return *Make(name).AddComponent<Button>(); }
  Text& MakeText(const std::string& name) { return *Make(name).AddComponent<Text>(); }
  // A collider of something that touches a trigger, tagged as the course rules test it.
  Collider& Toucher(const std::string& tag) {
    Object& o = Make("Toucher");
    o.SetTag(tag);
    return *o.AddComponent<SphereCollider>();
  }

  std::unique_ptr<Engine> engine;
  Preferences* prefs = nullptr;
};

}  // namespace stuntline::test
