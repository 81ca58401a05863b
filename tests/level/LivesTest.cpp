// The run's lives as hearts: each lost life turns one red, the last one
// restores three lives with the checkpoint and time cleared, and a respawn
// redraws them.
#include "LevelTestKit.h"
#include "level/PlayerLife.h"
#include "level/TimeCounter.h"
#include "platform/ui/UiImage.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline::test {
namespace {

// Each test puts a life count into the static GlobalVariable::PlayerLife, has the PlayerLife
// component draw it, and reads the hearts back as a string such as "RRW". One test goes through
// the component's set-up, the other through Reset(), and both also watch TimeCounter::i, which
// outlives a single component.
constexpr Color kRed{1, 0, 0, 1}, kWhite{1, 1, 1, 1};

class Lives : public LevelFixture {
 protected:
  // The count is written before Announce because set-up reads it, and the dormant tree goes live
  // only once the three hearts and the script are in place.
  PlayerLife& MakeHearts(int lives) {
    GlobalVariable::PlayerLife = lives;
    Object& holder = engine->CreateDormant("Lives", nullptr);
    for (int h = 0; h < 3; ++h) engine->CreateDormant("Heart", &holder).AddComponent<UiImage>()->color = kWhite;
    auto* life = holder.AddComponent<PlayerLife>();
    engine->Announce(holder);
    Frames(1);
    return *life;
  }
  // 'W' stands for anything that is not exactly kRed, not for a checked white.
  static std::string Hearts(const PlayerLife& life) {
    std::string out;
    for (int h = 0; h < 3; ++h) out += life.object().GetChild(h)->GetComponent<UiImage>()->color == kRed ? 'R' : 'W';
    return out;
  }
};

TEST_F(Lives, SetUpShowsTheLivesLeftAndTheLastLifeStartsTheRunAgain) {
  const struct {
    int lives;
    const char* hearts;
    int livesAfter;
    bool cleared;
  } cases[] = {{3, "WWW", 3, false}, {2, "RWW", 2, false}, {1, "RRW", 1, false}, {0, "RRR", 3, true}, {7, "WWW", 7, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lives);
    TimeCounter::i = 42;
    prefs->SetInt(PrefKeys::kSavePoint, 2);
    PlayerLife& life = MakeHearts(c.lives);
    EXPECT_EQ(PlayerLife::Instance.Get(), &life);
    EXPECT_EQ(Hearts(life), c.hearts);
    EXPECT_EQ(GlobalVariable::PlayerLife, c.livesAfter);
    EXPECT_EQ(TimeCounter::i, c.cleared ? 0 : 42);
    EXPECT_EQ(prefs->GetInt(PrefKeys::kSavePoint, -1), c.cleared ? 0 : 2);
    // The old hearts must be gone before the next case builds its own.
    engine->Destroy(life.object());
    Frames(1);
  }
}

TEST_F(Lives, ARespawnRedrawsTheHeartsAndAFullSetClearsTheTime) {
  PlayerLife& life = MakeHearts(1);
  ASSERT_EQ(Hearts(life), "RRW");
  const struct {
    int lives;
    const char* hearts;
    float time;
  } cases[] = {{2, "RWW", 42}, {1, "RRW", 42}, {3, "WWW", 0}, {0, "WWW", 42}};
  // The rows share one component, so their order matters: the zero row expects "WWW" because the
  // row before it drew a full set.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lives);
    TimeCounter::i = 42;
    GlobalVariable::PlayerLife = c.lives;
    life.Reset();
    EXPECT_EQ(Hearts(life), c.hearts) << "a value outside 1 to 3 leaves the hearts as they were";
    EXPECT_EQ(TimeCounter::i, c.time);
  }
}

}  // namespace
}  // namespace stuntline::test
