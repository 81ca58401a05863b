// Flip counting from the body's angle alone: the mark half way round arms a
// flip, the end reached next names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike/FlipCounter.h"

namespace stuntline::test {
namespace {

// The flips a run of angles completes, one letter each: B back, F front.
std::string Turn(const FlipCounter& counter, const std::vector<float>& angles, bool crashed = false) {
  // Look keeps its only memory in this flag, handed in by reference, so the flag must outlive the
  // loop. Every run starts unarmed.
  bool armed = false;
  std::string flips;
  for (float a : angles) {
    switch (counter.Look(a, crashed, armed)) {
      case Flip::Back: flips += 'B'; break;
      case Flip::Front: flips += 'F'; break;
      case Flip::None: break;
    }
  }
  return flips;
}

// Traced on the first case: 10, 90 and 150 leave the flag down, 215 arms it, 280 is no end yet,
// 330 gives B and clears it, so 350 and 5 add nothing. The edges are open: 210 and 330 themselves
// do not arm.
TEST(FlipCounterTest, WhicheverEndComesAfterTheMarkNamesTheFlip) {
  const FlipCounter counter;
  const struct {
    const char* what;
    std::vector<float> angles;
    const char* flips;
  } cases[] = {
      {"back flip, nose up round", {10, 90, 150, 215, 280, 330, 350, 5}, "B"},
      {"front flip, nose down round", {340, 270, 215, 150, 60, 20, 0}, "F"},
      {"past the mark and back the way it came", {100, 216, 100, 10}, "F"},
      {"two back flips in a row", {90, 215, 330, 10, 90, 215, 330}, "BB"},
      {"short of the mark", {90, 180, 209, 180, 90, 10, 350}, ""},
      {"the mark's ends do not arm", {210, 330, 220, 10}, ""},
      {"an end alone counts nothing", {330, 20, 340, 5}, ""},
      {"armed, not yet at an end", {215, 300, 100, 31}, ""},
      {"an armed flip waits for its end however long", {215, 200, 240, 200, 321}, "B"},
  };
  for (const auto& c : cases) EXPECT_EQ(Turn(counter, c.angles), c.flips) << c.what;
}

// A crash blocks arming only. The run of 100, 216, 330 would be a back flip if the bike had not
// crashed.
TEST(FlipCounterTest, NoMarkIsMadeWhileCrashedButAnArmedFlipStillCounts) {
  const FlipCounter counter;
  EXPECT_EQ(Turn(counter, {100, 216, 330}, true), "");
  bool armed = false;
  counter.Look(215, false, armed);
  ASSERT_TRUE(armed);
  EXPECT_EQ(counter.Look(330, true, armed), Flip::Back) << "marked before the crash, ended after it";
  EXPECT_FALSE(armed);
}

// As the cases show, the first two numbers bound the arming range, the third is the back end and
// the fourth the front end: 105 arms, 150 is no end, 201 gives B.
TEST(FlipCounterTest, TheMarksAreTuning) {
  const FlipCounter counter({100, 110, 200, 5});
  EXPECT_EQ(Turn(counter, {50, 105, 150, 201}), "B");
  EXPECT_EQ(Turn(counter, {105, 50, 4}), "F");
  EXPECT_EQ(Turn(counter, {215, 330, 10}), "") << "the stock marks mean nothing here";
}

}  // namespace
}  // namespace stuntline::test
