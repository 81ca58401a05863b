// Scene files: every field kind read from the fixture, and one clear error for
// each kind of broken file, with nothing left behind.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestClasses.h"
#include "platform/core/SceneFile.h"
#include "platform/core/SceneManager.h"

namespace stuntline::test {
namespace {

// Drives scene text through its two stages and checks what comes out: ParseText turns text into
// data or an error, and Build turns that data into root objects that are not awake yet. Roots then
// go to SwapScene, which wakes them, or are discarded by the test. Entries marked buildWhenShown
// pass both stages as empty objects and get their contents only once they are active in a running
// scene. Whole scenes are loaded by name through the scene manager where a fixture is enough, and
// DumpObject is checked as the way back from objects to JSON.
TEST(SceneFileTest, FieldsOfEveryKindAreRead) {
  auto engine = MakeEngine();
  ASSERT_TRUE(engine->scenes().LoadSceneNow("First"));
  auto* linker = engine->Find("Linker")->GetComponent<Linker>();
  EXPECT_EQ(linker->target.Get(), engine->Find("Track/Start"));
  EXPECT_EQ(linker->recorder.Get(), engine->Find("Manager")->GetComponent<Recorder>());
  EXPECT_FLOAT_EQ(linker->speed, 2.5f);
  EXPECT_EQ(linker->count, 3);
  EXPECT_EQ(linker->offset, Vec3(1, 2, 3));
  EXPECT_EQ(linker->tint, (Color{1, 0, 0, 1}));
  ASSERT_EQ(linker->targets.size(), 2u);
  // The same object as target above: a list may refer to an object that another field already
  // holds.
  EXPECT_EQ(linker->targets[1].Get(), engine->Find("Track/Start"));
  ASSERT_EQ(linker->onFire.calls.size(), 2u);
  // Prefab: its own references are relative to the instance; overrides apply.
  Object* wheel = engine->Find("FrontWheel");
  // An ASSERT, because the checks below go through this pointer.
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->position(), Vec3(3, 0, 0));
  // Looked up below the instance and not from the scene's top, which shows that the path stored in
  // the prefab was resolved inside this copy of it.
  EXPECT_EQ(wheel->GetComponent<Linker>()->target.Get(), wheel->Find("Rim"));
  EXPECT_EQ(wheel->Find("Rim")->GetComponent<Recorder>()->label, "front rim");
  EXPECT_FALSE(engine->Find("Track/Off")->GetComponent<Recorder>()->enabled());
}

// One malformed scene text. The name becomes the test's name through the generator at the end of
// the table, so it has to be unique and made of letters, digits or underscores only.
struct BrokenCase {
  const char* name;
  std::string text;
  std::vector<const char*> mustName;  // pieces the one error line must hold
};

class BrokenSceneTest : public ::testing::TestWithParam<BrokenCase> {};

// The fault may surface in either stage. If ParseText refuses the text, data is empty and Build is
// skipped; if the text parses, Build has to fail. Both write to the same error string, so a case
// does not say which stage finds it, and a check can move from one stage to the other without
// touching the table.
TEST_P(BrokenSceneTest, FailsWithOneClearErrorAndLeavesNothing) {
  auto engine = MakeEngine();
  ASSERT_TRUE(engine->scenes().LoadSceneNow("Second"));
  // Counted after the scene is loaded and before the broken text is read, so an object that a
  // failing Build made and did not remove shows up as a higher count.
  const auto before = engine->objects().size();
  std::string error;
  auto data = SceneFile::ParseText(GetParam().text, "broken.scene.json", engine->registry(), engine->settings(),
                                   engine->prefabs(), error);
  std::vector<Object*> roots;
  if (data) {
    EXPECT_FALSE(SceneFile::Build(*data, *engine, roots, error));
  }
  EXPECT_FALSE(error.empty());
  for (const char* piece : GetParam().mustName) EXPECT_NE(error.find(piece), std::string::npos) << error;
  EXPECT_EQ(engine->objects().size(), before);
  // A failing Build hands over no roots, so its caller has nothing to discard.
  EXPECT_TRUE(roots.empty());
}

// Puts body among the members of child B of root A, which is why the cases below expect "A/B" in
// the error. Neighbouring string literals are joined, so body must be a literal holding one or
// more JSON members without a trailing comma. OBJ(R"("tag": 3)") gives a B of {"name": "B", "tag":
// 3}.
#define OBJ(body) R"({"version": 1, "objects": [{"name": "A", "children": [{"name": "B", )" body "}]}]}"
// The large numbers are chosen so that plain narrowing would give a believable value: 4294967299
// is 2^32 + 3 and would become 3, its negative -3, and the layer 4294967304 would become 8. 1e300
// and -1e39 are finite as doubles but beyond a float's range of about 3.4e38. Cases about calls
// put a Recorder on B first, so that the target resolves and only the call or its argument is
// wrong. SoloVariant followed by Solo fails because the derived kind already takes the one place.
// The 201 brackets alone exceed the depth of 200.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"NotJson", "{\"version\": 1, \"objects\": [", {"broken.scene.json", "not valid JSON"}},
        BrokenCase{"NoVersion", R"({"objects": []})", {"broken.scene.json", "version"}},
        BrokenCase{"UnknownClass", OBJ(R"("components": [{"type": "Nope"}])"), {"broken.scene.json", "A/B", "Nope"}},
        BrokenCase{"UnknownField", OBJ(R"("components": [{"type": "Linker", "sped": 1}])"),
                   {"A/B", "Linker.sped", "unknown field"}},
        BrokenCase{"DanglingReference", OBJ(R"("components": [{"type": "Linker", "target": "A/Nowhere"}])"),
                   {"A/B", "Linker.target", "A/Nowhere"}},
        BrokenCase{"ReferenceOfTheWrongClass", OBJ(R"("components": [{"type": "Linker", "recorder": "A"}])"),
                   {"A/B", "Linker.recorder", "Recorder"}},
        BrokenCase{"WrongValueType", OBJ(R"("components": [{"type": "Linker", "count": "three"}])"),
                   {"A/B", "Linker.count", "whole number"}},
        BrokenCase{"UnknownOperation",
                   OBJ(R"("components": [{"type": "Recorder"}, {"type": "Linker", "onFire": [{"target": "A/B", "call": "Fly"}]}])"),
                   {"A/B", "Linker.onFire", "Fly"}},
        BrokenCase{"WrongArgument",
                   OBJ(R"("components": [{"type": "Recorder"}, {"type": "Linker", "onFire": [{"target": "A/B", "call": "Bump", "arg": "x"}]}])"),
                   {"A/B", "Linker.onFire", "Bump"}},
        BrokenCase{"UnknownLayer", OBJ(R"("layer": "Skyway")"), {"A/B", "Skyway"}},
        BrokenCase{"SecondOfAOnePerObjectKind",
                   OBJ(R"("components": [{"type": "Solo"}, {"type": "Recorder"}, {"type": "Solo"}])"),
                   {"broken.scene.json", "A/B", "second Solo", "at most one"}},
        BrokenCase{"OnePerObjectKindThroughADerivedClass",
                   OBJ(R"("components": [{"type": "SoloVariant"}, {"type": "Solo"}])"), {"A/B", "second Solo"}},
        BrokenCase{"UnknownKey", OBJ(R"("colour": 3)"), {"A/B", "colour"}},
        BrokenCase{"MissingPrefabInAField", OBJ(R"("components": [{"type": "Linker", "spawn": "Ghost"}])"),
                   {"A/B", "Linker.spawn", "Ghost"}},
        BrokenCase{"MissingPrefab", R"({"version": 1, "objects": [{"prefab": "Ghost"}]})", {"Ghost"}},
        // Prefab names reach one folder level below the prefab folder and never outside it.
        BrokenCase{"PrefabTwoFoldersDeep", R"({"version": 1, "objects": [{"prefab": "pieces/old/Post"}]})",
                   {"pieces/old/Post", "not a prefab name"}},
        BrokenCase{"PrefabUpAFolder", R"({"version": 1, "objects": [{"prefab": "../prefabs/Wheel"}]})",
                   {"../prefabs/Wheel", "not a prefab name"}},
        BrokenCase{"PrefabUpAFolderInside", R"({"version": 1, "objects": [{"prefab": "pieces/../Wheel"}]})",
                   {"pieces/../Wheel", "not a prefab name"}},
        BrokenCase{"PrefabAbsolutePath", R"({"version": 1, "objects": [{"prefab": "/pieces/Post"}]})",
                   {"/pieces/Post", "not a prefab name"}},
        BrokenCase{"PrefabBackslash", R"({"version": 1, "objects": [{"prefab": "pieces\\Post"}]})",
                   {"not a prefab name"}},
        BrokenCase{"PrefabEmptyFileName", R"({"version": 1, "objects": [{"prefab": "pieces/"}]})",
                   {"not a prefab name"}},
        BrokenCase{"PrefabInAFieldUpAFolder",
                   OBJ(R"("components": [{"type": "Linker", "spawn": "pieces/../../Wheel"}])"),
                   {"A/B", "Linker.spawn", "not a prefab name"}},
        BrokenCase{"IntegerThatWraps", OBJ(R"("components": [{"type": "Linker", "count": 4294967299}])"),
                   {"A/B", "Linker.count", "32-bit"}},
        BrokenCase{"NegativeIntegerThatWraps", OBJ(R"("components": [{"type": "Linker", "count": -4294967299}])"),
                   {"A/B", "Linker.count", "32-bit"}},
        BrokenCase{"FloatPastFloat", OBJ(R"("components": [{"type": "Linker", "speed": 1e300}])"),
                   {"A/B", "Linker.speed", "finite"}},
        BrokenCase{"VectorPastFloat", OBJ(R"("components": [{"type": "Linker", "offset": [0, -1e39, 0]}])"),
                   {"A/B", "Linker.offset", "finite"}},
        BrokenCase{"PositionPastFloat", OBJ(R"("position": [1e300, 0, 0])"), {"A/B", "position", "finite"}},
        BrokenCase{"ScaleOfText", OBJ(R"("scale": [1, "1", 1])"), {"A/B", "scale", "number"}},
        BrokenCase{"TagOfTheWrongType", OBJ(R"("tag": 3)"), {"A/B", "tag"}},
        BrokenCase{"LayerThatWraps", OBJ(R"("layer": 4294967304)"), {"A/B", "layer"}},
        BrokenCase{"EventArgumentThatWraps",
                   OBJ(R"("components": [{"type": "Recorder"}, {"type": "Linker", "onFire": [{"target": "A/B", "call": "Bump", "arg": 9999999999}]}])"),
                   {"A/B", "Linker.onFire", "32-bit"}},
        BrokenCase{"EventTargetOfTheWrongType",
                   OBJ(R"("components": [{"type": "Linker", "onFire": [{"target": 5, "call": "Bump"}]}])"),
                   {"A/B", "Linker.onFire", "target"}},
        BrokenCase{"UnknownTopLevelKey", R"({"version": 1, "objects": [], "objetcs": []})", {"(top)", "objetcs"}},
        BrokenCase{"SceneNameOfTheWrongType", R"({"version": 1, "name": [], "objects": []})", {"(top)", "name"}},
        BrokenCase{"PrefabNameOfTheWrongType", R"({"version": 1, "objects": [{"prefab": 3}]})", {"prefab"}},
        BrokenCase{"OverrideFieldOfTheWrongType",
                   R"({"version": 1, "objects": [{"prefab": "Wheel", "overrides": [{"type": "Linker", "field": 1, "value": 2}]}]})",
                   {"Wheel", "override", "field"}},
        BrokenCase{"OverrideEnabledOfTheWrongType",
                   R"({"version": 1, "objects": [{"prefab": "Wheel", "overrides": [{"type": "Linker", "enabled": "no"}]}]})",
                   {"Wheel", "override", "enabled"}},
        BrokenCase{"OverrideValueOfTheWrongType",
                   R"({"version": 1, "objects": [{"prefab": "Wheel", "overrides": [{"type": "Linker", "field": "count", "value": 1.5}]}]})",
                   {"Wheel", "Linker.count", "whole number"}},
        BrokenCase{"BuiltWhenShownBelowTheTop", OBJ(R"("buildWhenShown": true)"),
                   {"A/B", "buildWhenShown", "top-level"}},
        BrokenCase{"BuiltWhenShownWithoutAName", R"({"version": 1, "objects": [{"prefab": "Stage", "buildWhenShown": true}]})",
                   {"buildWhenShown", "name"}},
        BrokenCase{"BuiltWhenShownOfTheWrongType",
                   R"({"version": 1, "objects": [{"name": "S", "buildWhenShown": "yes"}]})", {"buildWhenShown", "true or false"}},
        BrokenCase{"NestedPastTheLimit", "{\"version\": 1, \"objects\": [], \"x\": " + std::string(201, '[') + std::string(201, ']') + "}",
                   {"broken.scene.json", "nested deeper than 200"}}),
    [](const auto& p) { return std::string(p.param.name); });
#undef OBJ

// A reference from the scene's top goes to the first root of its name that has
// the rest of the path, in file order, among many roots and several of one name.
TEST(SceneFileTest, ReferencesFromTheTopFindTheFirstRootOfTheirNameWithThePath) {
  auto engine = MakeEngine();
  std::string objects;
  // Roots R0 to R59 take indices 0 to 59, so the three Gates are roots 60, 61 and 62 and Hub is
  // root 63. The indices used below depend on this order.
  for (int i = 0; i < 60; ++i) objects += R"({"name": "R)" + std::to_string(i) + R"("},)";
  objects += R"({"name": "Gate"}, {"name": "Gate", "children": [{"name": "Bar"}]},
                {"name": "Gate", "children": [{"name": "Bar"}, {"name": "Post"}]},
                {"name": "Hub", "components": [{"type": "Linker", "target": "Gate/Post",
                  "targets": ["Gate", "Gate/Bar", "R41", "R0", "Hub"]}]})";
  std::string error;
  auto data = SceneFile::ParseText(R"({"version": 1, "objects": [)" + objects + "]}", "many.scene.json",
                                   engine->registry(), engine->settings(), engine->prefabs(), error);
  ASSERT_TRUE(data) << error;
  std::vector<Object*> roots;
  ASSERT_TRUE(SceneFile::Build(*data, *engine, roots, error)) << error;
  ASSERT_EQ(roots.size(), 64u);
  auto* linker = roots[63]->GetComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  // Root 60 has no children and root 61 has only Bar, so "Gate/Post" must pass over two roots of
  // the right name before it matches in root 62.
  EXPECT_EQ(linker->target.Get(), roots[62]->Find("Post"));
  ASSERT_EQ(linker->targets.size(), 5u);
  // "Gate" alone stops at root 60, while "Gate/Bar" needs root 61 although root 62 has a Bar too.
  // "Hub" is the root that holds the Linker itself.
  const std::vector<Object*> expected{roots[60], roots[61]->Find("Bar"), roots[41], roots[0], roots[63]};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(linker->targets[i].Get(), expected[i]) << i;
  // These roots were never given to SwapScene, so no scene holds them and the test discards them
  // itself.
  for (Object* r : roots) engine->DiscardDormant(*r);

  // A path no root of that name has is an error naming it.
  data = SceneFile::ParseText(R"({"version": 1, "objects": [{"name": "Gate"},
      {"name": "Hub", "components": [{"type": "Linker", "target": "Gate/Nowhere"}]}]})",
                              "missing.scene.json", engine->registry(), engine->settings(), engine->prefabs(), error);
  // A path that leads nowhere still parses: references are looked up in Build, once there are
  // objects to find.
  ASSERT_TRUE(data) << error;
  // The vector still holds pointers to the roots discarded above.
  roots.clear();
  EXPECT_FALSE(SceneFile::Build(*data, *engine, roots, error));
  EXPECT_NE(error.find("Gate/Nowhere"), std::string::npos) << error;
}

// A top-level entry built when shown: nothing of it is read until its object
// shows, at the scene's start or later, and then it is built and woken as if
// it had been there from the load.
TEST(SceneFileTest, AnEntryBuiltWhenShownIsReadAndBuiltOnlyOnceItShows) {
  auto engine = MakeEngine();
  std::string error;
  // Four roots, each for a different point. Later is hidden and is shown by hand further down. Now
  // is active and refers to Board, which comes after it in the file. Never names a prefab that
  // does not exist, which is an error for an ordinary entry, as the MissingPrefab case shows; here
  // parsing and building succeed because that name is not looked up while the object is hidden.
  auto data = SceneFile::ParseText(R"({"version": 1, "objects": [
      {"prefab": "Stage", "name": "Later", "active": false, "buildWhenShown": true,
       "overrides": [{"path": "Actor", "type": "Recorder", "field": "label", "value": "late"}]},
      {"prefab": "Stage", "name": "Now", "buildWhenShown": true, "position": [5, 0, 0],
       "overrides": [{"path": "Actor", "type": "Linker", "field": "recorder", "value": "Board"}]},
      {"name": "Board", "components": [{"type": "Recorder", "label": "board"}]},
      {"prefab": "Ghost", "name": "Never", "active": false, "buildWhenShown": true}]})",
                                   "shown.scene.json", engine->registry(), engine->settings(), engine->prefabs(), error);
  ASSERT_TRUE(data) << error;
  std::vector<Object*> roots;
  ASSERT_TRUE(SceneFile::Build(*data, *engine, roots, error)) << error;
  ASSERT_EQ(roots.size(), 4u);
  // Now is empty as well, although it is active: Build leaves the contents out, and they are made
  // when SwapScene brings the roots to life.
  for (Object* r : roots) EXPECT_TRUE(r->children().empty()) << r->name();
  EXPECT_TRUE(roots[0]->contentPending());
  EXPECT_EQ(roots[1]->name(), "Now");
  // From here on the roots belong to the running scene, so this test does not discard them.
  engine->SwapScene(std::make_unique<Scene>(), roots);

  // Shown at the start: built before the roots after it wake, its references
  // within the prefab and to a later root resolved; the entry's pose kept, the
  // prefab root's tag taken.
  Object* now = engine->Find("Now");
  ASSERT_NE(now, nullptr);
  Object* actor = now->Find("Actor");
  ASSERT_NE(actor, nullptr);
  EXPECT_FALSE(now->contentPending());
  EXPECT_EQ(actor->GetComponent<Linker>()->target.Get(), now);
  // Board had not woken when Now's contents were built, yet the reference finds it, because the
  // root objects exist from Build on.
  EXPECT_EQ(actor->GetComponent<Linker>()->recorder.Get(), engine->Find("Board")->GetComponent<Recorder>());
  EXPECT_EQ(now->position(), Vec3(5, 0, 0));
  EXPECT_EQ(now->tag(), "Stage");
  // Now's actor comes before Board, as in the file, so contents built late keep their root's place
  // in the waking order. Later and Never add no lines, and there is no Start because no frame has
  // run.
  EXPECT_EQ(Log(), (std::vector<std::string>{"actor:Awake", "actor:OnEnable", "board:Awake", "board:OnEnable"}));

  // Hidden ones stay unread; one shown later is built, woken and started then.
  Object* later = roots[0];
  EXPECT_TRUE(later->children().empty());
  EXPECT_TRUE(roots[3]->children().empty());
  // One frame passes first, so that Later is shown in a scene already under way and not as part of
  // its start.
  engine->Frame(1.0 / 60);
  later->SetActive(true);
  // Found before the next frame: SetActive builds the contents before it returns.
  ASSERT_NE(later->Find("Actor"), nullptr);
  EXPECT_EQ(later->Find("Actor")->GetComponent<Linker>()->target.Get(), later);
  // This entry gives no position, so the prefab root's own is used, whereas Now kept the one from
  // its entry.
  EXPECT_EQ(later->position(), Vec3(0, 2, 0));
  engine->Frame(1.0 / 60);
  // Even Awake is logged under "late", so the label override was applied before the component
  // woke. Start and the updates follow in the one frame run since.
  EXPECT_EQ(LogOf("late"), (std::vector<std::string>{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
  // Hidden and shown again, it is not built a second time.
  later->SetActive(false);
  later->SetActive(true);
  // A second build would have added another Actor and made this 2.
  EXPECT_EQ(later->children().size(), 1u);
}

// Contents that fail when they show leave their object empty with one error
// line, and the scene goes on.
TEST(SceneFileTest, ContentsBuiltWhenShownThatFailLeaveTheirObjectEmpty) {
  auto engine = MakeEngine();
  std::string error;
  // Three ways to fail, each at a different step: the prefab is missing, the prefab is found but
  // has components on its root, and the contents can be made but one of their references leads
  // nowhere. Board comes last, so it wakes only if the failures before it did not stop the scene.
  auto data = SceneFile::ParseText(R"({"version": 1, "objects": [
      {"prefab": "Ghost", "name": "Missing", "buildWhenShown": true},
      {"prefab": "Wheel", "name": "OwnComponents", "buildWhenShown": true},
      {"prefab": "Stage", "name": "Dangling", "buildWhenShown": true,
       "overrides": [{"path": "Actor", "type": "Linker", "field": "recorder", "value": "Nowhere"}]},
      {"name": "Board", "components": [{"type": "Recorder", "label": "board"}]}]})",
                                   "failing.scene.json", engine->registry(), engine->settings(), engine->prefabs(), error);
  ASSERT_TRUE(data) << error;
  std::vector<Object*> roots;
  // Succeeds because none of the three contents has been looked at yet.
  ASSERT_TRUE(SceneFile::Build(*data, *engine, roots, error)) << error;
  // Taken while the three roots are still empty. An equal count afterwards means that the Actor
  // made for Dangling was removed again when its reference failed.
  const auto objects = engine->objects().size();
  // Contents built in SwapScene have no error string to report to, so their errors are read from
  // stderr. The capture has to start before the call, and GetCapturedStderr ends it.
  testing::internal::CaptureStderr();
  engine->SwapScene(std::make_unique<Scene>(), roots);
  const std::string log = testing::internal::GetCapturedStderr();
  for (const char* piece : {"Ghost", "OwnComponents", "components on its children", "Dangling/Actor", "Nowhere"})
    EXPECT_NE(log.find(piece), std::string::npos) << piece << " in " << log;
  EXPECT_EQ(engine->objects().size(), objects);
  // The roots themselves stay in the scene under their names, so other code can still find them;
  // only their contents are missing.
  for (const char* name : {"Missing", "OwnComponents", "Dangling"}) {
    ASSERT_NE(engine->Find(name), nullptr) << name;
    EXPECT_TRUE(engine->Find(name)->children().empty()) << name;
    EXPECT_TRUE(engine->Find(name)->components().empty()) << name;
  }
  EXPECT_EQ(LogOf("board"), (std::vector<std::string>{"Awake", "OnEnable"}));
}

TEST(SceneFileTest, PrefabsOneFolderDownAreFoundByFolderAndName) {
  auto engine = MakeEngine();
  std::string error;
  // The accepted counterpart of the "not a prefab name" cases above: one folder, one slash, then
  // the file's name. The entry's own name and position replace those of the prefab's root.
  auto data = SceneFile::ParseText(R"({"version": 1, "objects": [{"prefab": "pieces/Post", "name": "Gate",
                                       "position": [4, 0, 0]}]})",
                                   "pieces.scene.json", engine->registry(), engine->settings(), engine->prefabs(), error);
  ASSERT_TRUE(data) << error;
  std::vector<Object*> roots;
  ASSERT_TRUE(SceneFile::Build(*data, *engine, roots, error)) << error;
  ASSERT_EQ(roots.size(), 1u);
  Object* gate = roots[0];
  EXPECT_EQ(gate->name(), "Gate");
  EXPECT_EQ(gate->position(), Vec3(4, 0, 0));
  auto* linker = gate->GetComponent<Linker>();
  ASSERT_NE(linker, nullptr);
  // Cap lies inside the prefab, so its reference is resolved below this instance, just as for a
  // prefab without a folder.
  EXPECT_EQ(linker->target.Get(), gate->Find("Cap"));
  // A prefab in a folder refers to one at the top by its plain name.
  ASSERT_NE(linker->spawn.data, nullptr);
  // The name alone would not show that the prefab was found; the data pointer checked above does.
  EXPECT_EQ(linker->spawn.name, "Wheel");
}

TEST(SceneFileTest, DumpWritesFieldsAndReferencesAsPaths) {
  auto engine = MakeEngine();
  ASSERT_TRUE(engine->scenes().LoadSceneNow("First"));
  // Dumps one object from the fixture that the first test reads, so the values here are the same
  // ones seen from the other side.
  const auto j = SceneFile::DumpObject(*engine->Find("Linker"));
  EXPECT_EQ(j["path"], "Linker");
  // The layer is written as its index, not as a name.
  EXPECT_EQ(j["layer"], 8);
  const auto& c = j["components"][0];
  EXPECT_EQ(c["type"], "Linker");
  EXPECT_EQ(c["enabled"], true);
  EXPECT_EQ(c["target"], "Track/Start");
  // The field refers to a component, but the dump writes the path of the object that carries it.
  // Scene files use the same form, as in "recorder": "Board".
  EXPECT_EQ(c["recorder"], "Manager");
  EXPECT_EQ(c["onFire"][1]["call"], "Bump");
  EXPECT_EQ(c["onFire"][1]["arg"], 7);

  // Run-time state registered for the dump sits beside the fields.
  engine->Find("Linker")->GetComponent<Linker>()->onFire.Invoke();
  const auto manager = SceneFile::DumpObject(*engine->Find("Manager"));
  EXPECT_EQ(manager["components"][0]["label"], "manager");
  EXPECT_EQ(manager["components"][0]["noteCount"], 1);
}

}  // namespace
}  // namespace stuntline::test
