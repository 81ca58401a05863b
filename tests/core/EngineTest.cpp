// Handler order, activation, destruction, persistence and look-ups over the
// fixture scene First (Manager, Track/{Start, Hidden, Off}, Linker, FrontWheel/Rim).
#include <gtest/gtest.h>

#include <algorithm>

#include "TestClasses.h"
#include "platform/core/SceneManager.h"

namespace stuntline::test {
namespace {

using Strings = std::vector<std::string>;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = MakeEngine();
    ASSERT_TRUE(engine->scenes().LoadSceneNow("First"));
  }
  Object& Get(std::string_view path) {
    Object* o = nullptr;
    for (Object* root : engine->RootObjects(false))
      if (path == root->name()) o = root;
      else if (path.rfind(root->name() + "/", 0) == 0) o = root->Find(path.substr(root->name().size() + 1));
    if (!o)
      for (Object* root : engine->RootObjects(true))
        if (path == root->name()) o = root;
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  std::unique_ptr<Engine> engine;
};

TEST_F(EngineTest, CreationRunsForTheWholeSceneBeforeAnySetUp) {
  EXPECT_EQ(LogOf("manager"), (Strings{"Awake", "OnEnable"}));
  EXPECT_EQ(LogOf("off"), (Strings{"Awake"}));  // disabled: created, not enabled
  EXPECT_TRUE(LogOf("hidden").empty());          // inactive: nothing until activated
  engine->Frame(0.02);
  EXPECT_EQ(LogOf("manager"), (Strings{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
  EXPECT_EQ(LogOf("front rim"), (Strings{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
  EXPECT_EQ(LogOf("off"), (Strings{"Awake"}));

  const auto& log = Log();
  auto lastAwake = std::find_if(log.rbegin(), log.rend(), [](auto& e) { return e.ends_with(":Awake"); });
  auto firstStart = std::find_if(log.begin(), log.end(), [](auto& e) { return e.ends_with(":Start"); });
  EXPECT_LT(std::distance(log.begin(), lastAwake.base()), std::distance(log.begin(), firstStart) + 1);

  // Within one phase, behaviours run in scene order.
  Strings updates;
  for (const auto& e : log)
    if (e.ends_with(":Update")) updates.push_back(e);
  EXPECT_EQ(updates, (Strings{"manager:Update", "start:Update", "front rim:Update"}));
}

TEST_F(EngineTest, ActivationRules) {
  engine->Frame(0.02);
  Log().clear();
  Object& hidden = Get("Track/Hidden");
  hidden.SetActive(true);
  EXPECT_EQ(LogOf("hidden"), (Strings{"Awake", "OnEnable"}));
  engine->Frame(0.02);
  EXPECT_EQ(LogOf("hidden"), (Strings{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));

  // Deactivating a parent silences the children, whose own flags stay set.
  Log().clear();
  Object& track = Get("Track");
  track.SetActive(false);
  EXPECT_TRUE(hidden.activeSelf());
  EXPECT_FALSE(hidden.activeInHierarchy());
  EXPECT_EQ(LogOf("start"), (Strings{"OnDisable"}));
  engine->Frame(0.02);
  EXPECT_EQ(LogOf("start"), (Strings{"OnDisable"}));
  EXPECT_EQ(LogOf("hidden"), (Strings{"OnDisable"}));

  // Re-activation enables again; creation and set-up do not repeat.
  Log().clear();
  track.SetActive(true);
  engine->Frame(0.02);
  EXPECT_EQ(LogOf("start"), (Strings{"OnEnable", "FixedUpdate", "Update", "LateUpdate"}));

  // A disabled behaviour gets no frame handlers; enabling it runs its set-up first.
  Log().clear();
  auto* off = Get("Track/Off").GetComponent<Recorder>();
  engine->Frame(0.02);
  EXPECT_TRUE(LogOf("off").empty());
  off->SetEnabled(true);
  engine->Frame(0.02);
  EXPECT_EQ(LogOf("off"), (Strings{"OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST_F(EngineTest, DestroyTakesEffectAtTheEndOfTheFrame) {
  engine->Frame(0.02);
  Object& track = Get("Track");
  auto* linker = Get("Linker").GetComponent<Linker>();
  ASSERT_TRUE(linker->target);
  Ref<Object> trackRef(&track);
  Log().clear();

  engine->Destroy(track);
  EXPECT_TRUE(trackRef);  // still there for the rest of this frame
  EXPECT_TRUE(LogOf("start").empty());
  engine->Frame(0.02);

  EXPECT_TRUE(trackRef.IsMissing());
  EXPECT_EQ(trackRef.Get(), nullptr);
  EXPECT_TRUE(linker->target.IsMissing());  // the reference reads as missing, never dangles
  EXPECT_EQ(engine->Find("Track/Start"), nullptr);
  // It lived out the frame in which it was destroyed.
  EXPECT_EQ(LogOf("start"), (Strings{"FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy"}));
  EXPECT_TRUE(LogOf("hidden").empty());  // never created, so never destroyed
  EXPECT_EQ(LogOf("off"), (Strings{"OnDestroy"}));

  // Destroying one component leaves its object.
  Object& manager = Get("Manager");
  engine->Destroy(*manager.GetComponent<Recorder>());
  engine->Frame(0.02);
  EXPECT_EQ(manager.GetComponent<Recorder>(), nullptr);
  EXPECT_NE(engine->Find("Manager"), nullptr);
}

TEST_F(EngineTest, PersistentObjectsSurviveLoadsByNameAndIndex) {
  engine->Frame(0.02);
  Object& manager = Get("Manager");
  engine->DontDestroyOnLoad(manager);
  Ref<Object> managerRef(&manager), trackRef(&Get("Track"));

  auto op = engine->scenes().LoadSceneAsync("Second");
  EXPECT_EQ(engine->scenes().ActiveSceneName(), "First");  // returns at once
  EXPECT_FALSE(op->isDone());
  engine->Frame(0.02);
  EXPECT_EQ(engine->scenes().ActiveSceneName(), "Second");
  EXPECT_EQ(engine->scenes().ActiveSceneBuildIndex(), 1);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_TRUE(managerRef);
  EXPECT_TRUE(trackRef.IsMissing());
  EXPECT_NE(engine->Find("Only"), nullptr);
  EXPECT_EQ(engine->RootObjects(true).size(), 1u);

  engine->scenes().LoadSceneAsync(0);
  engine->Frame(0.02);
  EXPECT_EQ(engine->scenes().ActiveSceneName(), "First");
  engine->scenes().LoadSceneAsync("Lab");  // outside the build list
  engine->Frame(0.02);
  EXPECT_EQ(engine->scenes().ActiveSceneName(), "Lab");
  EXPECT_EQ(engine->scenes().ActiveSceneBuildIndex(), -1);
  // Set-up ran once for the persistent manager and once for the copy that came
  // with the second load of First; that copy went with its scene.
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "manager:Start"), 2);
  EXPECT_TRUE(managerRef);
  EXPECT_EQ(engine->FindObjectsOfType<Recorder>().size(), 2u);  // manager + lab
}

TEST_F(EngineTest, FailedLoadKeepsTheRunningScene) {
  const auto before = engine->objects().size();
  auto op = engine->scenes().LoadSceneAsync("NoSuchScene");
  engine->Frame(0.02);
  EXPECT_TRUE(op->failed());
  EXPECT_EQ(engine->scenes().ActiveSceneName(), "First");
  EXPECT_EQ(engine->objects().size(), before);
  EXPECT_TRUE(engine->scenes().LoadSceneAsync(7)->failed());
}

TEST_F(EngineTest, LookUps) {
  EXPECT_EQ(engine->FindWithTag("Wheel"), &Get("FrontWheel"));
  EXPECT_EQ(engine->FindWithTag("GameController"), &Get("Manager"));
  EXPECT_EQ(engine->Find("Track/Start"), &Get("Track/Start"));
  EXPECT_EQ(engine->Find("Hidden"), nullptr);  // inactive objects are not found
  EXPECT_EQ(Get("Track").ChildByIndexPath("0"), &Get("Track/Start"));
  EXPECT_EQ(Get("Track").ChildByIndexPath("2"), &Get("Track/Off"));
  EXPECT_EQ(Get("Track").ChildByIndexPath("3"), nullptr);
  EXPECT_EQ(Get("Track").ChildByIndexPath("0/0"), nullptr);
  EXPECT_EQ(Get("FrontWheel").ChildByIndexPath("0"), &Get("FrontWheel/Rim"));
  EXPECT_EQ(Get("Track").GetComponentInChildren<Recorder>()->label, "start");
  EXPECT_EQ(Get("Track").GetComponentsInChildren<Recorder>().size(), 2u);
  EXPECT_EQ(Get("Track").GetComponentsInChildren<Recorder>(true).size(), 3u);
  EXPECT_EQ(Get("FrontWheel/Rim").GetComponentInParent<Linker>(), Get("FrontWheel").GetComponent<Linker>());
  EXPECT_EQ(engine->FindObjectOfType<Linker>(), Get("Linker").GetComponent<Linker>());
  EXPECT_EQ(Get("Linker").layer, 8);
  EXPECT_EQ(Get("Track/Start").Path(), "Track/Start");
}

// Look-ups answer as a walk over every live object in creation order would,
// whatever happened to the objects since they were created.
TEST_F(EngineTest, LookUpsByNameAndTagFollowEveryChange) {
  Object& first = engine->CreateObject("Twin");
  Object& second = engine->CreateObject("Twin");
  Object& kid = engine->CreateObject("Kid", &second);
  second.SetTag("Pair");
  first.SetTag("Pair");
  EXPECT_EQ(engine->Find("Twin"), &first);  // the older of two names
  EXPECT_EQ(engine->FindWithTag("Pair"), &first);  // creation order, not tagging order
  EXPECT_EQ(engine->FindObjectsWithTag("Pair"), (std::vector<Object*>{&first, &second}));
  EXPECT_EQ(engine->Find("Twin/Kid"), &kid);  // the first root named so that has the path

  first.SetActive(false);
  EXPECT_EQ(engine->Find("Twin"), &second);
  EXPECT_EQ(engine->FindObjectsWithTag("Pair"), (std::vector<Object*>{&second}));
  first.SetActive(true);
  EXPECT_EQ(engine->Find("Twin"), &first);

  first.SetName("Single");
  second.SetTag("Untagged");
  EXPECT_EQ(engine->Find("Single"), &first);
  EXPECT_EQ(engine->Find("Twin"), &second);
  EXPECT_EQ(engine->FindObjectsWithTag("Pair"), (std::vector<Object*>{&first}));
  EXPECT_EQ(engine->FindWithTag("Untagged")->tag(), "Untagged");
  kid.SetName("Twin");  // a child renamed after a root is still found after it
  EXPECT_EQ(engine->Find("Twin"), &second);

  // A destroyed object is gone from look-ups at once, and its name goes to the next.
  engine->Destroy(second);
  EXPECT_EQ(engine->Find("Twin"), nullptr);
  first.SetName("Twin");
  EXPECT_EQ(engine->Find("Twin"), &first);
  engine->Frame(0.02);
  EXPECT_EQ(engine->Find("Twin"), &first);
  EXPECT_EQ(engine->Find("Twin/Kid"), nullptr);
  Object& late = engine->CreateObject("Twin");
  first.SetName("Elsewhere");
  EXPECT_EQ(engine->Find("Twin"), &late);
  EXPECT_EQ(engine->Find("Nobody"), nullptr);
  EXPECT_EQ(engine->FindWithTag("Nobody"), nullptr);
}

TEST_F(EngineTest, AnObjectTakesOneComponentOfAOnePerObjectKind) {
  Object& o = engine->CreateObject("Holder");
  Solo* first = o.AddComponent<SoloVariant>();
  ASSERT_NE(first, nullptr);
  testing::internal::CaptureStderr();
  EXPECT_EQ(o.AddComponent<Solo>(), first);  // the one already there comes back
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Holder: an object holds one Solo at most"), std::string::npos) << log;
  EXPECT_EQ(o.components().size(), 1u);
  EXPECT_NE(o.AddComponent<Recorder>(), nullptr);
  EXPECT_NE(o.AddComponent<Recorder>(), nullptr);  // other kinds come in any number
  // Once the first is on its way out, another may take its place.
  engine->Destroy(*first);
  Solo* next = o.AddComponent<Solo>();
  EXPECT_NE(next, first);
  engine->Frame(0.02);
  EXPECT_EQ(o.GetComponent<Solo>(), next);
}

// Many roots and siblings going in one frame: every handler runs once, the
// survivors keep their order, and handles to the dead read as missing.
TEST_F(EngineTest, DestroyingManyObjectsInOneFrame) {
  engine->Frame(0.02);
  Object& row = engine->CreateObject("Row");
  std::vector<Ref<Object>> kids;
  for (int i = 0; i < 6; ++i) {
    Object& kid = engine->CreateObject("K" + std::to_string(i), &row);
    kid.AddComponent<Recorder>()->label = "k" + std::to_string(i);
    kids.emplace_back(&kid);
  }
  std::vector<Ref<Object>> roots;
  for (int i = 0; i < 4; ++i) roots.emplace_back(&engine->CreateObject("R" + std::to_string(i)));
  auto* recorder = Get("Manager").GetComponent<Recorder>();
  engine->Frame(0.02);
  Log().clear();
  for (int i : {4, 0, 2}) engine->Destroy(*kids[i]);
  for (auto& r : roots) engine->Destroy(*r);
  engine->Destroy(*recorder);
  engine->Frame(0.02);

  std::vector<std::string> left;
  for (Object* c : row.children()) left.push_back(c->name());
  EXPECT_EQ(left, (Strings{"K1", "K3", "K5"}));
  for (int i : {0, 2, 4}) {
    EXPECT_TRUE(kids[i].IsMissing());
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "k" + std::to_string(i) + ":OnDestroy"), 1) << i;
  }
  for (auto& r : roots) EXPECT_TRUE(r.IsMissing());
  EXPECT_EQ(LogOf("manager"), (Strings{"OnDisable", "OnDestroy"}));
  EXPECT_EQ(Get("Manager").components().size(), 0u);
  for (int i : {1, 3, 5}) EXPECT_EQ(LogOf("k" + std::to_string(i)), (Strings{"FixedUpdate", "Update", "LateUpdate"}));
  engine->Frame(0.02);
  EXPECT_EQ(LogOf("manager").size(), 2u);  // a destroyed behaviour gets no more handlers
}

TEST_F(EngineTest, TransformsAndReparenting) {
  Object& start = Get("Track/Start");
  EXPECT_EQ(start.position(), Vec3(11, 2, 0));
  Object& track = Get("Track");
  track.SetLocalRotation(AngleAxisDegrees(90, kUp));
  const Vec3 world = start.position();
  EXPECT_NEAR(world.x, 10, 1e-5);
  EXPECT_NEAR(world.z, -1, 1e-5);

  start.SetParent(nullptr, true);  // keeps the world pose
  EXPECT_NEAR(glm::distance(start.position(), world), 0, 1e-5);
  start.SetParent(&track, false);  // keeps the local values
  EXPECT_NEAR(glm::distance(start.localPosition(), world), 0, 1e-5);
  EXPECT_EQ(track.GetChild(track.childCount() - 1), &start);
}

TEST_F(EngineTest, ClonesCopyFieldsAndRemapReferencesInsideTheTree) {
  Object& wheel = Get("FrontWheel");
  auto* original = wheel.GetComponent<Linker>();
  Object& copy = engine->Instantiate(wheel, Vec3(20, 0, 0), Quat(1, 0, 0, 0));
  auto* cloned = copy.GetComponent<Linker>();
  ASSERT_NE(cloned, nullptr);
  Object* copyRim = copy.Find("Rim");
  ASSERT_NE(copyRim, nullptr);
  EXPECT_EQ(cloned->target.Get(), copyRim);  // inside the tree: the copy
  EXPECT_EQ(cloned->recorder.Get(), copyRim->GetComponent<Recorder>());
  EXPECT_EQ(original->target.Get(), wheel.Find("Rim"));
  EXPECT_EQ(copyRim->GetComponent<Recorder>()->label, "front rim");
  EXPECT_EQ(copy.tag(), "Wheel");
  EXPECT_EQ(copy.position(), Vec3(20, 0, 0));

  // References outside the cloned tree keep their target; events too.
  Object& linkerObject = Get("Linker");
  auto* linker = linkerObject.GetComponent<Linker>();
  Object& linkerCopy = engine->Instantiate(linkerObject);
  auto* linkerClone = linkerCopy.GetComponent<Linker>();
  EXPECT_EQ(linkerClone->target.Get(), &Get("Track/Start"));
  EXPECT_FLOAT_EQ(linkerClone->speed, 2.5f);
  EXPECT_EQ(linkerClone->count, 3);
  EXPECT_EQ(linkerClone->title, "Linker");
  EXPECT_EQ(linkerClone->offset, Vec3(1, 2, 3));
  EXPECT_EQ(linkerClone->tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(linkerClone->targets.size(), 2u);
  linkerClone->onFire.Invoke();
  auto* manager = Get("Manager").GetComponent<Recorder>();
  EXPECT_EQ(manager->notes, Strings{"fired"});
  EXPECT_EQ(manager->bumps, 7);
  linker->onFire.Invoke();
  EXPECT_EQ(manager->bumps, 14);

  // The copy runs its own creation handlers.
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "front rim:Awake"), 2);
}

TEST_F(EngineTest, PrefabFieldsSpawnLiveCopiesWherePlaced) {
  auto* linker = Get("Linker").GetComponent<Linker>();
  ASSERT_TRUE(linker->spawn);
  Object* spawned = engine->Instantiate(linker->spawn, Vec3(0, 5, 0), AngleAxisDegrees(90, kUp));
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->name(), "Wheel");
  EXPECT_NEAR(spawned->position().y, 5, 1e-6);
  EXPECT_EQ(spawned->GetComponent<Linker>()->target.Get(), spawned->Find("Rim"));
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "rim:Awake"), 1);  // the prefab's own label
  EXPECT_EQ(engine->Instantiate(PrefabRef{}), nullptr);
}

// Behaviours of registered classes get exactly the step and frame handlers they
// have code for, in creation order, however the class came by them.
class OnlyLate : public Behaviour {
 public:
  void LateUpdate() override { Log().push_back("late:LateUpdate"); }
};
class PrivateStep : public Behaviour {
  void FixedUpdate() override { Log().push_back("step:FixedUpdate"); }
};
class UpdatesBase : public Behaviour {
 public:
  void Update() override { Log().push_back("heir:Update"); }
};
class Heir : public UpdatesBase {};
class StartsOnly : public Behaviour {
 public:
  void Start() override { Log().push_back("plain:Start"); }
};

TEST_F(EngineTest, EachBehaviourGetsTheHandlersItsClassHasCodeFor) {
  engine->registry().Class<OnlyLate>("OnlyLate");
  engine->registry().Class<PrivateStep>("PrivateStep");
  engine->registry().Class<Heir>("Heir");
  engine->registry().Class<StartsOnly>("StartsOnly");
  Object& o = engine->CreateObject("Mixed");
  o.AddComponent<Heir>();
  o.AddComponent<StartsOnly>();
  o.AddComponent<PrivateStep>();
  o.AddComponent<OnlyLate>();
  auto mine = [] {
    Strings out;
    for (const char* label : {"step", "heir", "late", "plain"})
      for (const auto& handler : LogOf(label)) out.push_back(label + (":" + handler));
    return out;
  };
  engine->Frame(0.02);
  EXPECT_EQ(mine(), (Strings{"step:FixedUpdate", "heir:Update", "late:LateUpdate", "plain:Start"}));
  Log().clear();
  engine->Frame(0.02);
  EXPECT_EQ(mine(), (Strings{"step:FixedUpdate", "heir:Update", "late:LateUpdate"}));
}

TEST_F(EngineTest, FixedStepsFollowScaledTimeWithABoundedCatchUp) {
  engine->Frame(0.0);
  const auto steps = [&] { return engine->time().fixedSteps; };
  const auto s0 = steps();
  for (int i = 0; i < 10; ++i) engine->Frame(0.05);  // 0.5 s: 25 steps of 0.02
  EXPECT_EQ(steps() - s0, 25);
  engine->time().timeScale = 0;
  for (int i = 0; i < 10; ++i) engine->Frame(0.05);
  EXPECT_EQ(steps() - s0, 25);
  engine->time().timeScale = 0.5f;
  for (int i = 0; i < 8; ++i) engine->Frame(0.05);  // 0.2 s of game time: 10 steps
  EXPECT_EQ(steps() - s0, 35);
  engine->time().timeScale = 1;
  engine->Frame(2.0);  // a stall: at most the bound
  EXPECT_EQ(steps() - s0, 35 + engine->time().maxFixedStepsPerFrame);
}

TEST_F(EngineTest, PauseAndResumeReachEnabledBehaviours) {
  engine->Frame(0.02);
  Log().clear();
  engine->SetAppPaused(true);
  engine->SetAppPaused(false);
  EXPECT_EQ(LogOf("manager"), (Strings{"Pause", "Resume"}));
  EXPECT_TRUE(LogOf("off").empty());
}

TEST_F(EngineTest, QuittingTellsBehavioursBeforeDestroyingThem) {
  engine->Frame(0.02);
  Log().clear();
  engine.reset();
  EXPECT_EQ(LogOf("manager"), (Strings{"Quit", "OnDisable", "OnDestroy"}));
  EXPECT_EQ(LogOf("off"), (Strings{"OnDestroy"}));
}

TEST_F(EngineTest, ATypedAssetLoadThatFailsSaysWhy) {
  struct Tune {};
  engine->RegisterAssetLoader<Tune>([](Engine&, const std::filesystem::path&, std::string& error) {
    error = "not a tune";
    return std::shared_ptr<Tune>();
  });
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(engine->LoadAsset<Tune>("tunes/broken.tune").asset);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("tunes/broken.tune: not a tune"), std::string::npos) << log;
}

// At a scene switch the cache lets go of what only it still holds; what
// something else holds, and types kept for the run, stay as they are.
TEST_F(EngineTest, AnAssetOnlyTheCacheHoldsIsReadAgainAfterASceneSwitch) {
  struct Tune {};
  struct Paint {};
  std::vector<std::string> reads;
  engine->RegisterAssetLoader<Tune>([&reads](Engine&, const std::filesystem::path& path, std::string&) {
    reads.push_back(path.filename().string());
    return std::make_shared<Tune>();
  });
  engine->RegisterAssetLoader<Paint>(
      [&reads](Engine&, const std::filesystem::path& path, std::string&) {
        reads.push_back(path.filename().string());
        return std::make_shared<Paint>();
      },
      Engine::AssetKeep::ForTheRun);
  const auto held = engine->LoadAsset<Tune>("tunes/held.tune").asset;
  engine->LoadAsset<Tune>("tunes/loose.tune");
  const Paint* paint = engine->LoadAsset<Paint>("paints/red.paint").asset.get();
  engine->LoadAsset<Tune>("tunes/loose.tune");  // within a scene the cache answers
  EXPECT_EQ(reads, (Strings{"held.tune", "loose.tune", "red.paint"}));

  ASSERT_TRUE(engine->scenes().LoadSceneNow("Second"));
  EXPECT_EQ(engine->LoadAsset<Tune>("tunes/held.tune").asset, held);
  EXPECT_EQ(engine->LoadAsset<Paint>("paints/red.paint").asset.get(), paint);
  engine->LoadAsset<Tune>("tunes/loose.tune");
  EXPECT_EQ(reads, (Strings{"held.tune", "loose.tune", "red.paint", "loose.tune"}));
}

TEST_F(EngineTest, ASecondClassUnderATakenNameIsReportedAndTheFirstKept) {
  ::testing::internal::CaptureStderr();
  engine->registry().Class<Linker>("Recorder");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("\"Recorder\" registered twice"), std::string::npos) << log;
  const ClassInfo* info = engine->registry().Find("Recorder");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->type, std::type_index(typeid(Recorder)));
}

}  // namespace
}  // namespace stuntline::test
