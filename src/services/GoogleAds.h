#pragma once
// The advert provider's one point of contact. No provider is built in: the
// hooks where one would plug in return at once. One copy lives for the whole
// run; a further copy (its scene loaded again) removes itself.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace stuntline {

class GoogleAds : public Behaviour {
 public:
  static Ref<GoogleAds> Instance;  // the running copy, set at its set-up

  /// One call of an advert hook, for the run's report.
  struct HookCall {
    std::string hook;
    double unscaledTime;
  };
  static std::vector<HookCall> hookCalls;  // every hook called in this run, in order

  int count = 0;                 // cycles of the current rewarded-video wait
  bool interstial_flag = false;  // stop the rewarded-video wait after this cycle
  bool thankyouflag = false;     // set by the quit sequence; nothing reads it

  void Awake() override;
  void Start() override;

  /// The interstitial hook: clears thankyouflag and returns at once.
  void ShowInterstitial();

 private:
  void Called(const char* hook);
  bool duplicate_ = false;
};

}  // namespace stuntline
