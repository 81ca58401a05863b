// What reports a crash, what costs a life, and what only stops the camera: the
// rider's head and body triggers, bombs and water.
#include <gtest/gtest.h>

#include "app/GameClasses.h"
#include "bike/BikeController.h"
#include "bike/BodyTrigger.h"
#include "bike/BombScr.h"
#include "bike/SmoothFollow.h"
#include "bike/Water.h"
#include "level/TimeCounter.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Preferences.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline {
namespace {

// Calls the trigger and collision handlers directly with made-up colliders, so each outcome
// depends on tags and flags and not on a physics step. Some tests call SetUp again to start over;
// that replaces the engine, so pointers to objects of the earlier one must not be used afterwards.
class CrashTriggers : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    engine = std::make_unique<Engine>(ProjectSettings::Defaults(STUNTLINE_ASSET_DIR));
    RegisterGameClasses(*engine);
    prefs = &engine->AddService<Preferences>(Preferences::InMemory());
    engine->AddService<PhysicsWorld>();
    engine->AddService<AudioSystem>(AudioConfig{.headless = true});
    // Three lives and a running timer are the baseline; the tests read a lost life as 2 and a
    // stopped timer as false.
    GlobalVariable::PlayerLife = 3;
    TimeCounter::TimerBool = true;
    // A bike root with its rear wheel, the rider's body trigger and head-top bone below it.
    Object& bike = engine->CreateObject("Bike");
    bike.SetTag("Player");
    auto* controller = bike.AddComponent<BikeController>();
    // The controller is present for the triggers to find but switched off, so its own frame
    // updates do not act on the crash flag the tests look at.
    controller->SetEnabled(false);
    Object& rear = engine->CreateObject("RearWheel", &bike);
    rear.AddComponent<RigidBody>();
    controller->rearWheel = Ref<Object>(&rear);
    body = Trigger("BodyTrigger", bike);
    // Both triggers are the same class with the same set-up; only the object's name makes this one
    // the head.
    head = Trigger(BodyTrigger::kHeadBone, bike);
    // One frame gives the new components their start-up before any handler is called.
    engine->Frame(1.0 / 60);
  }
  void TearDown() override { ResetGameStatics(); }

  BodyTrigger* Trigger(const std::string& name, Object& parent) {
    Object& o = engine->CreateObject(name, &parent);
    o.AddComponent<BoxCollider>()->SetTrigger(true);
    auto* t = o.AddComponent<BodyTrigger>();
    // A silent clip made in code lets the sound play without an asset file.
    t->bonesCrackSound = AssetRef<AudioClip>{"crack", AudioClip::Silent("crack")};
    return t;
  }
  // Makes a solid collider with the given tag; a test that needs a trigger volume sets that flag
  // itself.
  Collider& Thing(const std::string& tag) {
    Object& o = engine->CreateObject(tag);
    o.SetTag(tag);
    return *o.AddComponent<BoxCollider>();
  }
  // The source may still be null when no crack has been played, which counts as not playing.
  static bool CrackPlaying(const BodyTrigger& t) { return t.bonesCrackSC && t.bonesCrackSC->isPlaying(); }

  std::unique_ptr<Engine> engine;
  Preferences* prefs = nullptr;
  BodyTrigger* body = nullptr;
  BodyTrigger* head = nullptr;
};

TEST_F(CrashTriggers, WhatTheRiderTouchesDecidesTheCrashAndTheLife) {
  // The rows show that the two triggers follow different rules. The body on the road takes the
  // lives from 3 to 2 and stops the timer, but does nothing once the course is completed. The head
  // crashes in both states and never costs a life or stops the timer here.
  const struct {
    const char* name;
    bool head;       // the head-top bone touches, else the body
    const char* tag;
    int completed;   // "lvl_complete"
    bool crash;
    int lives;
    bool timer;
  } cases[] = {
      {"head on anything", true, "Untagged", 0, true, 3, true},
      {"head after the finish", true, "Untagged", 1, true, 3, true},
      {"body on the road", false, "Road", 0, true, 2, false},
      {"body on the road of a completed course", false, "Road", 1, false, 3, true},
      {"body on a ramp", false, "Ground", 0, false, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The crash flag, lives and timer are static and changed by the row before, so each row needs
    // a fresh start.
    SetUp();
    prefs->SetInt(PrefKeys::kLvlComplete, c.completed);
    (c.head ? head : body)->OnTriggerEnter(Thing(c.tag));
    EXPECT_EQ(BikeController::crash, c.crash);
    EXPECT_EQ(GlobalVariable::PlayerLife, c.lives);
    EXPECT_EQ(TimeCounter::TimerBool, c.timer);
  }
}

// Both colliders carry the same tag, so the trigger flag alone decides between passing through and
// crashing.
TEST_F(CrashTriggers, TheHeadPassesThroughTheCoursesTriggerVolumes) {
  Collider& checkpoint = Thing("Untagged");
  checkpoint.SetTrigger(true);
  head->OnTriggerEnter(checkpoint);
  EXPECT_FALSE(BikeController::crash);
  head->OnTriggerEnter(Thing("Untagged"));
  EXPECT_TRUE(BikeController::crash);
}

TEST_F(CrashTriggers, TwoContactsInOneStepCostOneLifeAndTheRoadCountsOncePerTrigger) {
  head->OnTriggerEnter(Thing("Road"));
  body->OnTriggerEnter(Thing("Road"));
  EXPECT_TRUE(BikeController::crash);
  EXPECT_EQ(GlobalVariable::PlayerLife, 3) << "the head came first: no life, and the body finds the crash set";
  BikeController::crash = false;  // a respawned bike would clear it; this trigger remembers its road crash
  // The first of these two calls takes the life, 3 to 2; the second changes nothing.
  body->OnTriggerEnter(Thing("Road"));
  body->OnTriggerEnter(Thing("Road"));
  EXPECT_EQ(GlobalVariable::PlayerLife, 2);
  // With the flag cleared again, only the trigger's own memory of its road crash can keep the
  // lives at 2.
  BikeController::crash = false;
  body->OnTriggerEnter(Thing("Road"));
  EXPECT_EQ(GlobalVariable::PlayerLife, 2) << "one road crash per body trigger";
}

TEST_F(CrashTriggers, TheFinishEndsControlWithoutACrashAndLocksTheRearWheel) {
  body->OnTriggerEnter(Thing("Finish"));
  EXPECT_FALSE(BikeController::crash);
  EXPECT_FALSE(BikeController::isControllable);
  RigidBody* rear = engine->Find("Bike/RearWheel")->GetComponent<RigidBody>();
  // The wheel is reached through the controller's rearWheel reference, which SetUp filled in.
  EXPECT_TRUE(rear->freezeRotation());
}

TEST_F(CrashTriggers, CrashSoundsObeyTheEffectsSetting) {
  // Runs with the setting at 0 and then 1, so the silent case is checked against one that does
  // play.
  for (const int sound : {0, 1}) {
    SetUp();
    prefs->SetInt(PrefKeys::kSound, sound);
    head->OnTriggerEnter(Thing("Untagged"));
    EXPECT_EQ(CrackPlaying(*head), sound == 1) << sound;
  }
}

TEST_F(CrashTriggers, ABombHitByAWheelCostsALifeAndBlowsUpItsTriggerOnlyCrashes) {
  // The blast is child 0 and starts hidden, so its active state tells whether the bomb went off.
  // The lambda captures by reference and so uses the new engine after SetUp runs again below.
  auto makeBomb = [&] {
    Object& o = engine->CreateObject("Bomb");
    o.AddComponent<BoxCollider>();
    o.AddComponent<MeshRenderer>();
    engine->CreateObject("Blast", &o).SetActive(false);
    return o.AddComponent<BombScr>();
  };
  BombScr* trap = makeBomb();
  trap->OnTriggerEnter(Thing("Wheel"));
  EXPECT_TRUE(BikeController::crash);
  EXPECT_EQ(GlobalVariable::PlayerLife, 3) << "a bomb's trigger costs no life";
  EXPECT_FALSE(trap->object().GetChild(0)->activeSelf());

  // The trigger call above has already set the crash flag, so the collision part needs a new world
  // and a new bomb; trap is gone from here on.
  SetUp();
  BombScr* bomb = makeBomb();
  Collider& notAWheel = Thing("BikeMan");
  Collider& shell = *bomb->object().GetComponent<Collider>();
  // The bomb's own collider comes first and the one that touched it second; the handler judges by
  // the second.
  Collision byRider(shell, notAWheel, {}, Vec3(0), Vec3(0));
  bomb->OnCollisionEnter(byRider);
  EXPECT_FALSE(BikeController::crash) << "only wheels set bombs off";
  Collider& wheel = Thing("Wheel");
  Collision byWheel(shell, wheel, {}, Vec3(0), Vec3(0));
  bomb->OnCollisionEnter(byWheel);
  // A repeated contact with the same bomb: the lives must stop at 2, not fall to 1.
  bomb->OnCollisionEnter(byWheel);
  EXPECT_TRUE(BikeController::crash);
  EXPECT_EQ(GlobalVariable::PlayerLife, 2);
  EXPECT_FALSE(TimeCounter::TimerBool);
  EXPECT_TRUE(bomb->object().GetChild(0)->activeSelf());
  EXPECT_FALSE(bomb->object().GetComponent<MeshRenderer>()->enabled());
}

TEST_F(CrashTriggers, WaterStopsTheCameraAndNothingElse) {
  auto* camera = engine->CreateObject("Main Camera").AddComponent<SmoothFollow>();
  engine->Frame(1.0 / 60);
  auto* water = engine->CreateObject("Water").AddComponent<Water>();
  // The untagged collider comes first to show that the camera flag stays true until something
  // tagged BikeMan enters.
  water->OnTriggerEnter(Thing("Untagged"));
  EXPECT_TRUE(camera->CamFlg);
  water->OnTriggerEnter(Thing("BikeMan"));
  EXPECT_FALSE(camera->CamFlg);
  EXPECT_FALSE(BikeController::crash);
  EXPECT_EQ(GlobalVariable::PlayerLife, 3);
}

}  // namespace
}  // namespace stuntline
