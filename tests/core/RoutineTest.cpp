// Waiting routines: timed waits on scaled time, frame waits, conditions, and
// the end of a routine with its object or scene.
#include <gtest/gtest.h>

#include "TestClasses.h"
#include "platform/core/SceneManager.h"

namespace stuntline::test {
namespace {

// dt = 1/8 s is exact in binary, so "after 1 s" lands on a known frame.
constexpr double kDt = 0.125;

class Waiter : public Behaviour {
 public:
  std::vector<std::int64_t> resumedAt;  // frame numbers
  Routine WaitSeconds(double s) {
    for (;;) {
      co_await WaitForSeconds(s);
      resumedAt.push_back(engine().time().frameCount());
    }
  }
  Routine Sequence(std::vector<std::string>* out, const bool* ready) {
    out->push_back("begin");
    co_await NextFrame();
    out->push_back("next frame " + std::to_string(engine().time().frameCount()));
    co_await WaitForEndOfFrame();
    out->push_back("end of frame " + std::to_string(engine().time().frameCount()));
    co_await WaitUntil([ready] { return *ready; });
    out->push_back("condition " + std::to_string(engine().time().frameCount()));
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = MakeEngine();
    engine->registry().Class<Waiter>("Waiter");
    ASSERT_TRUE(engine->scenes().LoadSceneNow("First"));
    object = &engine->CreateObject("Waiter");
    waiter = object->AddComponent<Waiter>();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine->Frame(kDt);
  }
  std::unique_ptr<Engine> engine;
  Object* object = nullptr;
  Waiter* waiter = nullptr;
};

struct ScaleCase {
  float timeScale;
  int framesToFirstResume;  // -1: never within the run
};

class RoutineScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineScaleTest, OneSecondWaitCountsScaledTime) {
  engine->time().timeScale = GetParam().timeScale;
  waiter->StartCoroutine(waiter->WaitSeconds(1.0));
  Frames(40);
  if (GetParam().framesToFirstResume < 0) {
    EXPECT_TRUE(waiter->resumedAt.empty());
  } else {
    ASSERT_FALSE(waiter->resumedAt.empty());
    // frameCount() during frame k (0-based) is k.
    EXPECT_EQ(waiter->resumedAt.front(), GetParam().framesToFirstResume - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 8}, ScaleCase{0.5f, 16}, ScaleCase{0.0f, -1}));

TEST_F(RoutineTest, AWaitStalledAtScaleZeroResumesWithTheTimeLeft) {
  waiter->StartCoroutine(waiter->WaitSeconds(1.0));
  Frames(4);  // half a second
  engine->time().timeScale = 0;
  Frames(100);
  EXPECT_TRUE(waiter->resumedAt.empty());
  engine->time().timeScale = 1;
  Frames(4);
  ASSERT_EQ(waiter->resumedAt.size(), 1u);
  EXPECT_EQ(waiter->resumedAt[0], 107);
}

TEST_F(RoutineTest, FrameWaitsAndConditions) {
  std::vector<std::string> steps;
  bool ready = false;
  Frames(1);
  waiter->StartCoroutine(waiter->Sequence(&steps, &ready));
  EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));  // runs at once up to its first wait
  Frames(3);
  ready = true;
  Frames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"begin", "next frame 2", "end of frame 2", "condition 4"}));
}

// Stopping one routine by its id, or all of one behaviour's, leaves every other
// routine running, also after finished routines have left the list.
TEST_F(RoutineTest, StoppingByIdOrByOwnerStopsExactlyThose) {
  auto* other = engine->CreateObject("Other").AddComponent<Waiter>();
  std::vector<RoutineId> mine, theirs;
  for (int i = 0; i < 6; ++i) {
    mine.push_back(waiter->StartCoroutine(waiter->WaitSeconds(0.125 * (i + 1))));
    theirs.push_back(other->StartCoroutine(other->WaitSeconds(0.25)));
  }
  const RoutineId quick = waiter->StartCoroutine([](Waiter&) -> Routine { co_return; }(*waiter));
  Frames(2);  // the finished one is gone from the list
  EXPECT_FALSE(engine->RoutineRunning(quick));
  waiter->StopCoroutine(mine[2]);
  other->StopCoroutine(theirs[5]);
  waiter->StopCoroutine(9999);  // an id never given
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(engine->RoutineRunning(mine[i]), i != 2) << i;
    EXPECT_EQ(engine->RoutineRunning(theirs[i]), i != 5) << i;
  }
  Frames(1);
  waiter->StopAllCoroutines();
  for (int i = 0; i < 6; ++i) {
    EXPECT_FALSE(engine->RoutineRunning(mine[i])) << i;
    EXPECT_EQ(engine->RoutineRunning(theirs[i]), i != 5) << i;
  }
  EXPECT_EQ(engine->routineCount(), 5);
  // A routine started after the stops runs: the owner's book starts afresh.
  const RoutineId again = waiter->StartCoroutine(waiter->WaitSeconds(1.0));
  Frames(1);
  EXPECT_TRUE(engine->RoutineRunning(again));
  EXPECT_EQ(engine->routineCount(), 6);
}

TEST_F(RoutineTest, RoutinesEndWithTheirObjectOrScene) {
  waiter->StartCoroutine(waiter->WaitSeconds(0.25));
  Frames(2);
  ASSERT_EQ(waiter->resumedAt.size(), 1u);

  object->SetActive(false);  // deactivation ends it for good
  Frames(8);
  object->SetActive(true);
  Frames(8);
  EXPECT_EQ(waiter->resumedAt.size(), 1u);
  EXPECT_EQ(engine->routineCount(), 0);

  // Disabling the behaviour alone does not stop its routines.
  waiter->StartCoroutine(waiter->WaitSeconds(0.25));
  waiter->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(waiter->resumedAt.size(), 2u);
  waiter->SetEnabled(true);

  engine->Destroy(*object);
  Frames(1);
  EXPECT_EQ(engine->routineCount(), 0);

  Object& other = engine->CreateObject("Other");
  auto* w = other.AddComponent<Waiter>();
  w->StartCoroutine(w->WaitSeconds(0.25));
  EXPECT_EQ(engine->routineCount(), 1);
  engine->scenes().LoadSceneAsync("Second");
  Frames(1);
  EXPECT_EQ(engine->routineCount(), 0);
}

TEST_F(RoutineTest, PersistentObjectsKeepTheirRoutinesAcrossLoads) {
  engine->DontDestroyOnLoad(*object);
  waiter->StartCoroutine(waiter->WaitSeconds(0.25));
  engine->scenes().LoadSceneAsync("Second");
  Frames(8);
  EXPECT_EQ(waiter->resumedAt.size(), 4u);
}

}  // namespace
}  // namespace stuntline::test
