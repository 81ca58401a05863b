// The bike prefab and the test track as the engine reads them: the objects the
// game's classes look up by tag, layer, name and child index are where they
// look for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "bike/BikeController.h"
#include "bike/BodyTrigger.h"
#include "bike/BikePos.h"
#include "bike/BikeRiderAnim.h"
#include "bike/InputSystem.h"
#include "bike/Ragdoll.h"
#include "bike/SmoothFollow.h"
#include "bike/SoundManger.h"
#include "level/CanvasManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneFile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardShortcut.h"
#include "state/KeyBindings.h"
#include "platform/ui/Text.h"

namespace stuntline {
namespace {

// Builds the TestTrack scene once into a shared engine, then inspects the finished object tree
// without running a frame. Suite set-up fills two static pointers, the engine and the list of root
// objects, and the tests start from them through small lookup helpers. The tests only read the
// tree, and they have to: a change made by one would be seen by those after it. Checks that guard
// a pointer or an index use ASSERT, which leaves the test before the next line uses it, while
// independent facts use EXPECT so that one run reports them all.
constexpr int kMotorcycle = 8;
constexpr int kRagdoll = 9;

// Depth first, with the object itself first and each parent before its children. Callers that want
// only the descendants have to skip the first entry.
void Collect(Object& o, std::vector<Object*>& out) {
  out.push_back(&o);
  for (Object* c : o.children()) Collect(*c, out);
}

// One engine with every game class; the track is parsed and built once, dormant.
class TestTrackContent : public ::testing::Test {
 protected:
  // ASSERT only returns from this function, so a failure part way leaves the later pointers null.
  // SetUp and TearDownTestSuite both cope with that.
  static void SetUpTestSuite() {
    auto settings = ProjectSettings::Load(STUNTLINE_ASSET_DIR);
    ASSERT_TRUE(settings);
    ResetGameStatics();
    engine_ = new Engine(std::move(*settings));
    RegisterGameClasses(*engine_);
    std::string error;
    // The settings were moved into the engine above, so they are read back from there. The game
    // classes are registered before this call because parsing is given the registry.
    auto data = SceneFile::Parse(engine_->settings().ScenePath("TestTrack"), engine_->registry(),
                                 engine_->settings(), engine_->prefabs(), error);
    ASSERT_TRUE(data) << error;
    // Allocated only once parsing has succeeded, so a null list means there was nothing to build.
    // If Build itself fails the list stays, perhaps partly filled, and the check for a Bike root
    // in SetUp decides.
    roots_ = new std::vector<Object*>();
    ASSERT_TRUE(SceneFile::Build(*data, *engine_, *roots_, error)) << error;
  }
  // The list holds plain pointers, so deleting it frees no object. Deleting a null pointer does
  // nothing, which covers a set-up that stopped early.
  static void TearDownTestSuite() {
    delete roots_;
    roots_ = nullptr;
    delete engine_;
    engine_ = nullptr;
  }

  // A track without its bike fails each test here instead of crashing the suite.
  void SetUp() override {
    // The order matters: Root walks the list, so the list is checked first, then the Bike root,
    // then its controller. A fatal failure here makes gtest skip the test body.
    ASSERT_NE(roots_, nullptr) << "the test track did not build";
    ASSERT_NE(Root("Bike"), nullptr) << "the test track has no Bike root";
    ASSERT_NE(Root("Bike")->GetComponent<BikeController>(), nullptr) << "the Bike root has no BikeController";
  }

  // Looks at top-level objects only and returns the first with that name, or null. Nested objects
  // are reached with Find or an index path instead.
  static Object* Root(const std::string& name) {
    for (Object* r : *roots_)
      if (r->name() == name) return r;
    return nullptr;
  }
  // This and Controller dereference without a check. They rely on SetUp having proved that both
  // the root and its controller exist.
  static Object& Bike() { return *Root("Bike"); }
  static BikeController& Controller() { return *Bike().GetComponent<BikeController>(); }
  static std::vector<Object*> Under(Object& o) {
    std::vector<Object*> all;
    Collect(o, all);
    return all;
  }

  // Static because gtest makes a new fixture object for each test, while the track is to be built
  // only once.
  static Engine* engine_;
  static std::vector<Object*>* roots_;
};

Engine* TestTrackContent::engine_ = nullptr;
std::vector<Object*>* TestTrackContent::roots_ = nullptr;

TEST_F(TestTrackContent, BikeRootBodyForksAndWheelsFollowTheContract) {
  Object& bike = Bike();
  EXPECT_EQ(bike.tag(), "Player");
  // Only x and z are pinned to the origin; the height is left free.
  EXPECT_NEAR(bike.position().x, 0.0f, 1e-4);
  EXPECT_NEAR(bike.position().z, 0.0f, 1e-4);
  BikeController* c = bike.GetComponent<BikeController>();
  ASSERT_NE(c, nullptr);

  // Child 2 is the body: the controller's rigid body and the engine loop.
  Object* body = bike.GetChild(2);
  ASSERT_NE(body, nullptr);
  ASSERT_NE(c->body.Get(), nullptr);
  // Compares addresses: the controller's body reference must lead to this very child, not to
  // another object that looks like it.
  EXPECT_EQ(&c->body->object(), body);
  AudioSource* engineSound = body->GetComponent<AudioSource>();
  ASSERT_NE(engineSound, nullptr);
  EXPECT_EQ(engineSound->clip.path, "sounds/engine.ogg");
  EXPECT_TRUE(engineSound->loop);
  EXPECT_FALSE(engineSound->playOnAwake);
  // Guards the two lookups below: indices 3 and 4 need at least five children. Inserting a child
  // before them shifts both.
  ASSERT_GE(body->childCount(), 5);
  EXPECT_TRUE(body->GetChild(3)->activeSelf());
  EXPECT_FALSE(body->GetChild(4)->activeSelf());
  EXPECT_NE(body->GetComponent<Collider>(), nullptr) << "the wheels' collisions are excluded against it";

  // Forks are held to the body; each wheel turns about z on its own fork.
  const struct {
    // References to the controller's own fields, so nothing is copied; the controller outlives
    // this table.
    const Ref<Object>& wheel;
    const Ref<Object>& fork;
  } pairs[] = {{c->frontWheel, c->frontFork}, {c->rearWheel, c->rearFork}};
  for (const auto& p : pairs) {
    ASSERT_TRUE(p.wheel && p.fork);
    SCOPED_TRACE(p.wheel->name());
    EXPECT_EQ(p.wheel->tag(), "Wheel");
    RigidBody* forkBody = p.fork->GetComponent<RigidBody>();
    ASSERT_NE(forkBody, nullptr);
    ASSERT_NE(p.wheel->GetComponent<RigidBody>(), nullptr);
    // Round every way: it rolls on a long ground box without creeping, and its probe is as long at
    // any spin.
    auto* tyre = p.wheel->GetComponent<SphereCollider>();
    ASSERT_NE(tyre, nullptr);
    // A sphere centred at height r with radius r has its lowest point at 0. With a local y of
    // 0.35, say, a radius of 0.35 touches the ground, and 0.30 would leave it hanging 0.05 above.
    EXPECT_NEAR(tyre->radius(), p.wheel->localPosition().y, 1e-4f) << "the tyre stands on the ground";
    // Looking up the base class finds a collider of any shape, so this fails if another one is
    // placed ahead of the sphere on the wheel.
    EXPECT_EQ(p.wheel->GetComponent<Collider>(), tyre) << "the ground probe reads the wheel's first collider";
    auto* hinge = p.wheel->GetComponent<HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->connectedBody(), forkBody);
    EXPECT_EQ(hinge->axis(), Vec3(0, 0, 1));
    Joint* forkJoint = p.fork->GetComponent<Joint>();
    ASSERT_NE(forkJoint, nullptr);
    // Together with the hinge above this closes the chain: wheel to fork, fork to body.
    EXPECT_EQ(forkJoint->connectedBody(), c->body.Get());
    // The front wheel has to roll at any speed the rear can drive it to.
    EXPECT_GE(p.wheel->GetComponent<RigidBody>()->maxAngularVelocity(), c->rearWheelSpinLimit);
  }
  EXPECT_GT(c->frontWheel->position().x, c->rearWheel->position().x) << "the bike faces +x";
  EXPECT_FLOAT_EQ(c->rearWheel->GetComponent<RigidBody>()->mass(), c->rearWheelMass) << "as the input leaves it unleaned";

  // Every collider of the bike proper (not the rider) is on the motorcycle layer.
  Object* rider = c->head.Get();
  // The controller's head field refers to the root of the whole rider, not just to his head. The
  // set built from it keeps his colliders out of the count, since they belong on the ragdoll
  // layer.
  ASSERT_NE(rider, nullptr);
  std::set<Object*> riderObjects;
  for (Object* o : Under(*rider)) riderObjects.insert(o);
  int bikeColliders = 0;
  for (Object* o : Under(bike)) {
    if (riderObjects.count(o) || o->GetComponents<Collider>().empty()) continue;
    ++bikeColliders;
    EXPECT_EQ(o->layer, kMotorcycle) << o->Path();
  }
  // Without a minimum the loop above would also pass on a bike that has no colliders at all.
  EXPECT_GE(bikeColliders, 5);
  EXPECT_NE(c->dirt.Get(), nullptr);
  EXPECT_NE(c->backflipParticle.Get(), nullptr);
  EXPECT_NE(c->frontflipParticle.Get(), nullptr);
}

TEST_F(TestTrackContent, RiderRidesOnTheBodyWithTaggedCollidersAndTriggers) {
  BikeController& c = Controller();
  Object* rider = c.head.Get();
  ASSERT_NE(rider, nullptr);
  EXPECT_EQ(rider->parent(), &c.body->object()) << "the rider moves with the body";
  RigidBody* riderBody = rider->GetComponent<RigidBody>();
  ASSERT_NE(riderBody, nullptr);
  // A kinematic body is not pushed by forces or contacts, so the rider keeps his place on the
  // bike.
  EXPECT_TRUE(riderBody->isKinematic());
  ASSERT_NE(rider->GetComponent<BikeRiderAnim>(), nullptr);

  int capsules = 0;
  for (Object* o : Under(*rider)) {
    if (o->GetComponents<Collider>().empty()) continue;
    EXPECT_EQ(o->tag(), "BikeMan") << o->Path();
    EXPECT_EQ(o->layer, kRagdoll) << o->Path();
    // Counts objects that have a capsule, so two capsules on one object count once.
    if (o->GetComponent<CapsuleCollider>()) ++capsules;
  }
  EXPECT_GE(capsules, 8) << "legs, arms and torso";

  // Each number is a child index, taken one level at a time from the rider down. A sibling
  // inserted earlier at any level would lead to another bone, which the name check below catches.
  Object* headTop = rider->ChildByIndexPath("0/0/2/0/0/1/0/0");
  ASSERT_NE(headTop, nullptr);
  EXPECT_EQ(headTop->name(), "mixamorig:HeadTop_End_end");
  auto* headTrigger = headTop->GetComponent<SphereCollider>();
  ASSERT_NE(headTrigger, nullptr);
  EXPECT_TRUE(headTrigger->isTrigger());
  EXPECT_LE(headTrigger->radius(), 0.2f);

  ASSERT_NE(c.bodyTrigger.Get(), nullptr);
  auto* box = c.bodyTrigger->GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->isTrigger());
  const std::vector<Object*> riderObjects = Under(*rider);
  // Searched for in the whole subtree, because the controller holds a direct reference to it and
  // its exact place under the rider is not fixed here.
  EXPECT_NE(std::find(riderObjects.begin(), riderObjects.end(), c.bodyTrigger.Get()), riderObjects.end())
      << "the body trigger follows the rider's torso";

  // Both triggers report crashes, with the three crash sounds.
  for (Object* trigger : {headTop, c.bodyTrigger.Get()}) {
    const BodyTrigger* reporter = trigger->GetComponent<BodyTrigger>();
    ASSERT_NE(reporter, nullptr) << trigger->Path();
    // Tests the loaded assets rather than their paths, so a path that is filled in but loaded
    // nothing fails too.
    EXPECT_TRUE(reporter->bonesCrackSound.asset && reporter->hitSound.asset && reporter->oohCrowdSound.asset)
        << trigger->Path();
  }
}

// The limp figure waits switched off while riding: the ride feels one kinematic rider, the crash
// switches on a body for each part and a joint to the part above it, bending as a body bends.
TEST_F(TestTrackContent, TheRiderIsARagdollWhoseBodiesAndJointsWaitSwitchedOff) {
  Object* rider = Controller().head.Get();
  ASSERT_NE(rider, nullptr);
  const Ragdoll* limp = rider->GetComponent<Ragdoll>();
  ASSERT_NE(limp, nullptr);
  std::set<std::string> parts;
  // Starts from the ragdoll's own mass and adds each part's body in the loop. For example, 10 here
  // plus ten parts of 6 gives 70, which must be within 1 of the mass of the rider's single body.
  float mass = limp->mass;
  for (Object* o : Under(*rider)) {
    // The rider's root carries the single body used while riding. It is not a limp part, and its
    // mass is what the sum is compared with.
    if (o == rider) continue;
    RigidBody* body = o->GetComponent<RigidBody>();
    Joint* joint = o->GetComponent<Joint>();
    // Having either one makes the object a part, and the checks below then demand both. Skipping
    // on just one missing would let a half-built part through unnoticed.
    if (!body && !joint) continue;
    SCOPED_TRACE(o->Path());
    ASSERT_NE(body, nullptr) << "a joint without a body";
    ASSERT_NE(joint, nullptr) << "a loose part";
    EXPECT_FALSE(body->enabled()) << "the ride would feel it";
    EXPECT_FALSE(joint->enabled());
    ASSERT_NE(joint->connectedBody(), nullptr);
    // Climbs past bones that have no body of their own. The rider's root has one, so the climb
    // ends there at the latest, and the topmost parts are tied to it.
    Object* above = o->parent();
    while (above && !above->GetComponent<RigidBody>()) above = above->parent();
    EXPECT_EQ(joint->connectedBody(), above ? above->GetComponent<RigidBody>() : nullptr)
        << "tied to the nearest part above";
    auto* character = dynamic_cast<CharacterJoint*>(joint);
    ASSERT_NE(character, nullptr);
    // Takes the larger of the two limits by size, whatever its sign: -20 to 45 passes, while -50
    // to 10 gives 50 and fails.
    EXPECT_LE(std::max(std::abs(character->lowTwistLimit()), std::abs(character->highTwistLimit())), 45.0f);
    EXPECT_LE(character->swing1Limit(), 90.0f);
    EXPECT_LE(character->swing2Limit(), 60.0f);
    EXPECT_FALSE(o->GetComponents<Collider>().empty()) << "a part that falls through the ground";
    mass += body->mass();
    parts.insert(o->name());
  }
  const std::set<std::string> expected = {
      "mixamorig:Spine1", "mixamorig:Head", "mixamorig:LeftArm", "mixamorig:LeftForeArm", "mixamorig:RightArm",
      "mixamorig:RightForeArm", "mixamorig:LeftUpLeg", "mixamorig:LeftLeg", "mixamorig:RightUpLeg", "mixamorig:RightLeg"};
  // An exact match, so an extra part fails as well as a missing one. A set holds each name once,
  // so a second part with the same name would show only in the mass.
  EXPECT_EQ(parts, expected);
  EXPECT_NEAR(mass, rider->GetComponent<RigidBody>()->mass(), 1.0f) << "the limp figure weighs what the rider does";
}

TEST_F(TestTrackContent, EveryBonePathResolvesOnTheRiderAndOnThePoseCopies) {
  Object* rider = Controller().head.Get();
  ASSERT_NE(rider, nullptr);
  auto* anim = rider->GetComponent<BikeRiderAnim>();
  ASSERT_NE(anim, nullptr);
  // Mind the field names: BackSide holds the lean forward pose and LeftSide the lean back pose, as
  // the hip and chest checks below bear out. The rider has to stay the first row, because his
  // bones must be proved to exist before the other rows compare names with them.
  const struct {
    const char* what;
    Object* root;
  } roots[] = {{"rider", rider},
               {"normal pose", anim->NormalPosition.Get()},
               {"lean forward pose", anim->BackSide.Get()},
               {"lean back pose", anim->LeftSide.Get()}};
  for (const auto& r : roots) {
    ASSERT_NE(r.root, nullptr) << r.what;
    for (const auto& p : BikeRiderAnim::BonePaths()) {
      Object* bone = r.root->ChildByIndexPath(p.path);
      ASSERT_NE(bone, nullptr) << r.what << " " << p.path;
      // Same bone on the same path in every copy.
      EXPECT_EQ(bone->name(), rider->ChildByIndexPath(p.path)->name()) << r.what << " " << p.path;
    }
  }
  // The three poses differ where it shows: the hips move back for lean back,
  // the chest moves forward for lean forward.
  auto hipsX = [](Object* root) { return root->ChildByIndexPath("0/0")->localPosition().x; };
  auto chestTurn = [](Object* root) { return root->ChildByIndexPath("0/0/2")->localEulerAngles().z; };
  // The bike faces +x, so a smaller x is further back. With the normal hips at 0, lean back must
  // be below -0.15 and lean forward above 0.15.
  EXPECT_LT(hipsX(anim->LeftSide.Get()), hipsX(anim->NormalPosition.Get()) - 0.15f);
  EXPECT_GT(hipsX(anim->BackSide.Get()), hipsX(anim->NormalPosition.Get()) + 0.15f);
  // A falling z angle tips the top of the chest towards +x. The angles are compared as plain
  // numbers with no wrap at 360, so 350 would not count as 15 less than 5.
  EXPECT_LT(chestTurn(anim->BackSide.Get()), chestTurn(anim->NormalPosition.Get()) - 10.0f) << "leans the chest forward";
  // The rider starts in the normal pose.
  for (const auto& p : BikeRiderAnim::BonePaths())
    EXPECT_LT(glm::distance(rider->ChildByIndexPath(p.path)->localPosition(),
                            anim->NormalPosition->ChildByIndexPath(p.path)->localPosition()),
              1e-4f)
        << p.path;
}

TEST_F(TestTrackContent, NamedMaterialsDressTheBikeAndTheRider) {
  std::set<std::string> used;
  // The set keeps each material name once, however many renderers share it.
  for (Object* o : Under(Bike()))
    for (MeshRenderer* r : o->GetComponents<MeshRenderer>()) used.insert(r->material.path);
  for (const char* name : {"TextureObject", "WheelObject", "RimObject", "Tshrt", "Boot", "Pant", "Glose", "BikeColor"})
    EXPECT_TRUE(used.count(name)) << name;
  // Materials beyond the list above are allowed, but each one in use has to load.
  for (const std::string& name : used) {
    std::string error;
    EXPECT_TRUE(Material::Load(*engine_, name, error)) << error;
  }
}

TEST_F(TestTrackContent, TrackCameraSoundAndScriptsAreInPlace) {
  Object* ground = Root("Ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->tag(), "Ground");
  for (const char* ramp : {"Kicker", "Landing", "TallRamp"}) {
    ASSERT_NE(Root(ramp), nullptr) << ramp;
    EXPECT_EQ(Root(ramp)->tag(), "Ground") << ramp;
  }
  Object* wall = Root("EndWall");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->tag(), "Road");
  // Anywhere from 255 to 265 passes, so the wall can be nudged without touching the test.
  EXPECT_NEAR(wall->position().x, 260.0f, 5.0f);

  // The camera rig: the BikePos rig object and the main camera that trails it.
  Object* cameraRig = Root("CameraRig");
  ASSERT_NE(cameraRig, nullptr);
  Object* rig = cameraRig->Find("BikePos");
  ASSERT_NE(rig, nullptr);
  EXPECT_NE(rig->GetComponent<BikePos>(), nullptr);
  Object* camera = cameraRig->Find("Main Camera");
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->GetComponent<Camera>(), nullptr);
  auto* follow = camera->GetComponent<SmoothFollow>();
  ASSERT_NE(follow, nullptr);
  // The camera trails the rig object, not the bike itself.
  EXPECT_EQ(follow->target.Get(), rig);
  EXPECT_LT(camera->position().z, 0.0f) << "the camera looks at the course from its -z side";

  // Counted over every root and all its descendants, so a second copy anywhere in the track fails
  // the checks for exactly one.
  int inputs = 0, sounds = 0;
  for (Object* r : *roots_)
    for (Object* o : Under(*r)) {
      if (o->GetComponent<InputSystem>()) ++inputs;
      if (auto* s = o->GetComponent<SoundManger>()) {
        ++sounds;
        // Pointers to the references, so that none is copied. The null check has to come first in
        // the loop, since the lines after it read through the reference.
        for (const Ref<AudioSource>* source : {&s->crackSound, &s->crowdSound, &s->hitSound, &s->coinSound,
                                               &s->starsSound, &s->checkPointSound, &s->tireLandSound}) {
          ASSERT_NE(source->Get(), nullptr);
          EXPECT_FALSE((*source)->playOnAwake);
          // Searching backwards from position 0 can match only at the very start, so this is a
          // prefix test: the result is 0 when the path begins with the folder.
          EXPECT_EQ((*source)->clip.path.rfind("sounds/", 0), 0u) << (*source)->clip.path;
        }
      }
    }
  EXPECT_EQ(inputs, 1);
  EXPECT_EQ(sounds, 1);
  Object* music = Root("Music");
  ASSERT_NE(music, nullptr);
  ASSERT_NE(music->GetComponent<AudioSource>(), nullptr);
  EXPECT_EQ(music->GetComponent<AudioSource>()->clip.path, "sounds/music_course.ogg");
  EXPECT_TRUE(music->GetComponent<AudioSource>()->loop);
}

TEST_F(TestTrackContent, LabelsAndOnScreenButtonsAreBoundForAPhone) {
  Object* canvas = Root("Canvas");
  ASSERT_NE(canvas, nullptr);
  auto* labels = canvas->GetComponent<CanvasManager>();
  ASSERT_NE(labels, nullptr);
  ASSERT_NE(labels->AirtimeText.Get(), nullptr);
  // The airtime label starts hidden; the flip label only has to exist.
  EXPECT_FALSE(labels->AirtimeText->object().activeSelf());
  ASSERT_NE(labels->flipLabel.Get(), nullptr);

  // Each button plays an action whose default keys are the arrows and WASD (or Space).
  const KeyBindings::Table defaults = KeyBindings::Defaults(std::string(STUNTLINE_ASSET_DIR) + "/input/bindings.json");
  const struct {
    const char* name;
    const char* action;
    std::vector<std::string> keys;
    bool right, bottom;
  } buttons[] = {{"Accelerate", "accelerate", {"Up", "W"}, true, true},
                 {"Brake", "brake", {"Down", "S"}, true, true},
                 {"LeanBack", "leanBack", {"Left", "A"}, false, true},
                 {"LeanForward", "leanForward", {"Right", "D"}, false, true},
                 {"Jump", "jump", {"Space"}, true, true}};
  for (const auto& b : buttons) {
    SCOPED_TRACE(b.name);
    Object* o = canvas->Find(std::string("Controls/") + b.name);
    ASSERT_NE(o, nullptr);
    ASSERT_NE(o->GetComponent<Button>(), nullptr);
    auto* keys = o->GetComponent<KeyboardShortcut>();
    ASSERT_NE(keys, nullptr);
    // The button names an action and lists no keys itself, so the keys expected of it are looked
    // up in the bindings table below.
    EXPECT_TRUE(keys->keys.empty());
    EXPECT_EQ(keys->action, b.action);
    // Checked before the lookup, because at() throws on a missing key. The key lists are then
    // compared in order, so W before Up would fail.
    ASSERT_TRUE(defaults.contains(b.action));
    EXPECT_EQ(defaults.at(b.action), b.keys);
    // The caption is expected on the first child, so a child added ahead of it, such as an icon
    // without text, fails here.
    ASSERT_GT(o->childCount(), 0);
    auto* label = o->GetChild(0)->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->text.empty());
  }
}

}  // namespace
}  // namespace stuntline
