// The prefabs a course is built from, as the engine reads them: the track pieces
// are ridden surfaces tagged as the bike's probes and crash checks expect, the
// pickups and markers carry the triggers, tags and children the game's classes
// look up, the shared set-up's references all land, and the test track itself is
// a short hand-written file of placed prefabs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "bike/BikePos.h"
#include "bike/InputSystem.h"
#include "bike/SmoothFollow.h"
#include "level/CanvasManager.h"
#include "level/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneFile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/CourseCatalogue.h"

namespace stuntline {
namespace {

void Collect(Object& o, std::vector<Object*>& out) {
  out.push_back(&o);
  for (Object* c : o.children()) Collect(*c, out);
}

std::vector<Object*> Under(Object& o) {
  std::vector<Object*> all;
  Collect(o, all);
  return all;
}

class CoursePrefabs : public ::testing::Test {
 protected:
  void SetUp() override {
    auto settings = ProjectSettings::Load(STUNTLINE_ASSET_DIR);
    ASSERT_TRUE(settings);
    engine = std::make_unique<Engine>(std::move(*settings));
    RegisterGameClasses(*engine);
  }
  // The prefab built dormant; null (the test fails) when it does not parse or build.
  Object* Build(const std::string& name) {
    std::string error;
    auto data = engine->LoadPrefab(name, error);
    EXPECT_NE(data, nullptr) << error;
    if (!data) return nullptr;
    Object* root = SceneFile::BuildPrefab(*data, *engine, nullptr, error);
    EXPECT_NE(root, nullptr) << error;
    return root;
  }
  std::unique_ptr<Engine> engine;
};

// Ridden pieces: every collider lies on an object tagged "Ground" on the layer "Ground".
TEST_F(CoursePrefabs, RiddenPiecesAreGroundForTheBikesProbes) {
  for (const char* name : {"pieces/Ground", "pieces/Kicker", "pieces/Landing", "pieces/TallRamp", "pieces/Gap"}) {
    SCOPED_TRACE(name);
    Object* piece = Build(name);
    ASSERT_NE(piece, nullptr);
    int colliders = 0;
    for (Object* o : Under(*piece))
      for (Collider* c : o->GetComponents<Collider>()) {
        ++colliders;
        EXPECT_FALSE(c->isTrigger()) << o->Path();
        EXPECT_EQ(o->tag(), "Ground") << o->Path();
        EXPECT_EQ(engine->settings().LayerName(o->layer), "Ground") << o->Path();
      }
    EXPECT_GT(colliders, 0);
  }
}

TEST_F(CoursePrefabs, TheWallEndsARunAndMovingPiecesAreRiddenBodies) {
  Object* wall = Build("pieces/Wall");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->tag(), "Road");
  ASSERT_NE(wall->GetComponent<Collider>(), nullptr);
  EXPECT_FALSE(wall->GetComponent<Collider>()->isTrigger());

  const struct {
    const char* prefab;
    bool hinged;  // pivots on a hinge to the world
  } moving[] = {{"pieces/SeeSaw", true}, {"pieces/BridgePlank", false}};
  for (const auto& m : moving) {
    SCOPED_TRACE(m.prefab);
    Object* piece = Build(m.prefab);
    ASSERT_NE(piece, nullptr);
    Object* plank = piece->Find("Plank");
    ASSERT_NE(plank, nullptr);
    auto* body = plank->GetComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_GT(body->mass(), 0.0f);
    EXPECT_EQ(plank->tag(), "Ground");
    ASSERT_NE(plank->GetComponent<Collider>(), nullptr);
    EXPECT_EQ(plank->GetComponent<HingeJoint>() != nullptr, m.hinged);
    // Something fixed holds the plank up.
    int fixed = 0;
    for (Object* o : Under(*piece))
      if (o != plank && o->GetComponent<Collider>() && !o->GetComponent<RigidBody>()) ++fixed;
    EXPECT_GT(fixed, 0);
  }
}

struct PickupCase {
  const char* prefab;
  const char* tag;          // "" when untagged
  bool solid;               // also has a collider that is not a trigger
  const char* clip;         // the pickup's own sound, "" for none
  bool child0Hidden;        // child 0 starts inactive
  bool child0Animated;      // child 0 has an animator, disabled until the marker is reached
  bool ownMesh;             // a mesh renderer on the pickup itself
  const char* behaviour;    // the game class on the pickup, "" while it has none
};

class PickupPrefabs : public CoursePrefabs, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(PickupPrefabs, CarryTheTriggersTagsAndChildrenTheGameLooksUp) {
  const PickupCase& p = GetParam();
  Object* pickup = Build(p.prefab);
  ASSERT_NE(pickup, nullptr);
  EXPECT_EQ(pickup->tag(), std::string(*p.tag ? p.tag : "Untagged"));
  int triggers = 0, solids = 0;
  for (Collider* c : pickup->GetComponents<Collider>()) (c->isTrigger() ? triggers : solids)++;
  if (!p.solid) {
    EXPECT_GT(triggers, 0) << "a trigger on the pickup itself";
  }
  EXPECT_EQ(solids > 0, p.solid);
  if (*p.clip) {
    auto* sound = pickup->GetComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip.path, p.clip);
    EXPECT_FALSE(sound->playOnAwake);
  }
  EXPECT_EQ(pickup->GetComponent<MeshRenderer>() != nullptr, p.ownMesh);
  if (*p.behaviour) {
    std::string classes;
    for (const auto& c : pickup->components()) classes += c->className() + " ";
    EXPECT_NE(classes.find(std::string(p.behaviour) + " "), std::string::npos) << classes;
  }
  ASSERT_GT(pickup->childCount(), 0);
  Object* child0 = pickup->GetChild(0);
  EXPECT_EQ(!child0->activeSelf(), p.child0Hidden);
  auto* animator = child0->GetComponent<Animator>();
  EXPECT_EQ(animator != nullptr, p.child0Animated);
  if (animator) {
    EXPECT_FALSE(animator->enabled());
  }
  // Every pickup shows something.
  int meshes = 0;
  for (Object* o : Under(*pickup)) meshes += static_cast<int>(o->GetComponents<MeshRenderer>().size());
  EXPECT_GT(meshes, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, PickupPrefabs,
    ::testing::Values(
        // The star's burst and sound play on the pickup after its child 0, the visible star, is hidden.
        PickupCase{"pickups/Star", "", false, "sounds/star.ogg", false, false, false, "StarScript"},
        PickupCase{"pickups/Coin", "", false, "", false, false, false, "CoinScript"},
        PickupCase{"pickups/Checkpoint", "", false, "", false, true, false, "SavePoint"},
        // A bomb is solid for the wheels; child 0 is its explosion and its own mesh goes dark.
        PickupCase{"pickups/Bomb", "", true, "", true, false, true, "BombScr"},
        PickupCase{"pickups/Water", "", false, "", false, false, false, "Water"},
        PickupCase{"pickups/Finish", "Finish", false, "", false, false, false, "LevelCompleteScript"}),
    [](const auto& p) {
      std::string name = p.param.prefab;
      return name.substr(name.find('/') + 1);
    });

TEST_F(CoursePrefabs, StarPickupHasASphereTriggerAndABurst) {
  Object* star = Build("pickups/Star");
  ASSERT_NE(star, nullptr);
  auto* sphere = star->GetComponent<SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_TRUE(sphere->isTrigger());
  EXPECT_NE(star->GetComponent<ParticleSystem>(), nullptr);
}

TEST_F(CoursePrefabs, SharedSetUpReferencesLandInsideEachPrefab) {
  Object* hud = Build("course/Hud");
  ASSERT_NE(hud, nullptr);
  auto* manager = hud->Find("GameManager") ? hud->Find("GameManager")->GetComponent<GameManager>() : nullptr;
  ASSERT_NE(manager, nullptr);
  for (const Ref<Object>* panel : {&manager->AccePanel, &manager->BrackPanel, &manager->LeftRightPanel, &manager->JumpPanel}) {
    ASSERT_NE(panel->Get(), nullptr);
    EXPECT_FALSE((*panel)->activeSelf()) << (*panel)->Path() << ": a prompt waits for the tutorial";
  }
  for (const Ref<Button>* button : {&manager->BrackButton, &manager->AcceButton, &manager->LeftButton,
                                    &manager->RightButton, &manager->JumpButton})
    EXPECT_NE(button->Get(), nullptr);
  auto* labels = hud->GetComponent<CanvasManager>();
  ASSERT_NE(labels, nullptr);
  EXPECT_NE(labels->AirtimeText.Get(), nullptr);
  EXPECT_NE(labels->flipLabel.Get(), nullptr);
  // The drive buttons call the HUD's own rider input.
  auto* input = hud->Find("Input") ? hud->Find("Input")->GetComponent<InputSystem>() : nullptr;
  ASSERT_NE(input, nullptr);
  for (const Ref<Button>* button : {&manager->AcceButton, &manager->BrackButton, &manager->JumpButton}) {
    ASSERT_FALSE((*button)->onPress.calls.empty());
    for (const EventCall& call : (*button)->onPress.calls) EXPECT_EQ(call.target.Get(), input);
  }

  Object* rig = Build("course/CameraRig");
  ASSERT_NE(rig, nullptr);
  Object* camera = rig->Find("Main Camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->tag(), "MainCamera");
  ASSERT_NE(camera->GetComponent<SmoothFollow>(), nullptr);
  EXPECT_EQ(camera->GetComponent<SmoothFollow>()->target.Get(), rig->Find("BikePos"));
  EXPECT_NE(rig->Find("BikePos")->GetComponent<BikePos>(), nullptr);

  Object* look = Build("looks/Meadow");
  ASSERT_NE(look, nullptr);
  EXPECT_NE(look->GetComponent<RenderSettings>(), nullptr);
}

// The moving pieces under a load dropped on them, in a running physics world.
class MovingPieces : public CoursePrefabs {
 protected:
  void SetUp() override {
    CoursePrefabs::SetUp();
    ASSERT_NE(engine, nullptr);
    engine->AddService<PhysicsWorld>();
    ASSERT_NE(Place("pieces/Ground", Vec3(0, 0, 0)), nullptr);
  }
  Object* Place(const std::string& name, Vec3 at) {
    std::string error;
    PrefabRef prefab{name, engine->LoadPrefab(name, error)};
    EXPECT_TRUE(prefab) << error;
    return prefab ? engine->Instantiate(prefab, at, Quat(1, 0, 0, 0)) : nullptr;
  }
  void DropLoad(Vec3 at, float mass) {
    Object& load = engine->CreateObject("Load");
    load.SetPosition(at);
    load.AddComponent<BoxCollider>()->SetSize(Vec3(0.6f));
    load.AddComponent<RigidBody>()->SetMass(mass);
  }
  void Run(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02f); ++i) engine->Frame(0.02);
  }
  // The plank's pitch about z in degrees, positive with its far end up.
  static float Pitch(const Object& plank) {
    const Vec3 along = plank.right();
    return glm::degrees(std::atan2(along.y, along.x));
  }
};

TEST_F(MovingPieces, TheSeeSawTipsOverWhenLoadedPastItsPivot) {
  Object* seeSaw = Place("pieces/SeeSaw", Vec3(10, 0, 0));
  ASSERT_NE(seeSaw, nullptr);
  Object* plank = seeSaw->Find("Plank");
  ASSERT_NE(plank, nullptr);
  Run(0.5f);
  EXPECT_GT(Pitch(*plank), 10.0f) << "it rests on its entry end, far end up";
  const Vec3 pivot = plank->position();
  DropLoad(pivot + Vec3(3.0f, 1.5f, 0), 150);
  Run(3);
  EXPECT_LT(Pitch(*plank), -10.0f) << "the far end came down";
  EXPECT_NEAR(glm::distance(plank->position(), pivot), 0.0f, 0.05f) << "it turned about its pivot";
}

TEST_F(MovingPieces, TheBridgePlankCarriesALoadOnItsPosts) {
  Object* bridge = Place("pieces/BridgePlank", Vec3(20, 0, 0));
  ASSERT_NE(bridge, nullptr);
  Object* plank = bridge->Find("Plank");
  ASSERT_NE(plank, nullptr);
  const float restY = plank->position().y;
  DropLoad(plank->position() + Vec3(0, 1.0f, 0), 100);
  Run(2);
  EXPECT_NEAR(plank->position().y, restY, 0.05f);
  EXPECT_NEAR(Pitch(*plank), 0.0f, 5.0f);
}

// Every built course and track in the catalogue names a scene that exists and places the look it names:
// a track's scene places it, a course's root holds its own.
TEST_F(CoursePrefabs, TheCatalogueNamesRealScenesAndTheirLooks) {
  std::string error;
  const auto catalogue = CourseCatalogue::Load(engine->AssetPath("courses/catalogue.json"), error);
  ASSERT_TRUE(catalogue) << error;
  std::vector<CourseEntry> built = catalogue->tracks();
  for (const CourseEntry& c : catalogue->courses())
    if (!c.look.empty()) built.push_back(c);
  ASSERT_FALSE(built.empty());
  for (const CourseEntry& c : built) {
    SCOPED_TRACE(c.scene);
    ASSERT_FALSE(c.look.empty()) << "a built course names its look";
    EXPECT_NE(Build("looks/" + c.look), nullptr);
    std::ifstream file(engine->settings().ScenePath(c.scene));
    ASSERT_TRUE(file);
    const auto scene = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(scene.is_object() && scene.contains("objects"));
    nlohmann::json placed = scene["objects"];
    if (c.number >= 0) {
      char root[64];
      std::snprintf(root, sizeof root, "prefabs/courses/Course%02d.prefab.json", c.number);
      std::ifstream course(engine->AssetPath(root));
      ASSERT_TRUE(course) << root;
      const auto prefab = nlohmann::json::parse(course, nullptr, false);
      ASSERT_TRUE(prefab.is_object() && prefab.contains("root")) << root;
      placed = prefab["root"]["children"];
    }
    int looks = 0;
    for (const auto& o : placed) looks += o.value("prefab", "") == "looks/" + c.look;
    EXPECT_EQ(looks, 1);
  }
}

// The test track is a course file: a few placed prefabs, short enough to read on one screen. It is
// no numbered course, so its HUD's course manager is switched off there (no course roots, no tutorial).
TEST(TestTrackCourseFile, PlacesPrefabsAndFitsOnOneScreen) {
  const std::string path = std::string(STUNTLINE_ASSET_DIR) + "/scenes/TestTrack.scene.json";
  std::ifstream file(path);
  ASSERT_TRUE(file) << path;
  std::string line, text;
  int lines = 0;
  while (std::getline(file, line)) {
    ++lines;
    text += line + "\n";
  }
  EXPECT_LE(lines, 60);
  const auto scene = nlohmann::json::parse(text, nullptr, false);
  ASSERT_TRUE(scene.is_object() && scene.contains("objects"));
  int placed = 0;
  for (const auto& o : scene["objects"]) {
    if (o.contains("prefab")) {
      ++placed;
      continue;
    }
    // Only the game-wide values sit in the file itself.
    EXPECT_EQ(o.value("name", ""), "GlobalVariable") << o.dump();
  }
  EXPECT_GE(placed, 10);
}

}  // namespace
}  // namespace stuntline
