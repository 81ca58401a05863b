#pragma once
// Flip counting from the body's angle alone: passing the mark half way round
// arms a flip, and whichever end the bike reaches next names it (nose up past
// the back end: a back flip; nose down past the front end: a front flip). The
// marks are tuning values of the bike.

namespace stuntline {

/// A completed flip, if any.
enum class Flip { None, Back, Front };

class FlipCounter {
 public:
  /// Angles in degrees, [0, 360), rising nose up.
  struct Marks {
    float armFrom = 210;        // a flip is armed strictly between these two
    float armTo = 220;
    float backFlipAbove = 320;  // an armed flip ending above this is a back flip
    float frontFlipBelow = 30;  // one ending below this is a front flip
  };

  FlipCounter() = default;
  explicit FlipCounter(Marks marks) : marks_(marks) {}

  /// One look at the body's angle: arms `armed` at the mark (not while crashed) and returns the flip it
  /// completes, disarming it. A back flip is looked for before a front flip.
  Flip Look(float angle, bool crashed, bool& armed) const;

 private:
  Marks marks_;
};

}  // namespace stuntline
