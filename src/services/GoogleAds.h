#pragma once
// The advert provider's one point of contact. No provider is built in: the
// hooks where one would plug in return at once. Around them the game runs the
// rewarded-video offer's connectivity probe and retry cycle, with its waiting
// indicator and messages, and the quit sequence's thank-you screen. One copy
// lives for the whole run; a further copy (its scene loaded again) removes itself.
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

  /// Cycles of one rewarded-video wait before the slow-connection message.
  static constexpr int kMaxCycles = 15;

  int count = 0;                 // cycles of the current rewarded-video wait
  bool interstial_flag = false;  // stop the rewarded-video wait after this cycle
  bool thankyouflag = false;     // set by the quit sequence; nothing reads it
  // Provider state; nothing in the game reads or writes them.
  bool Reward_flag = false;
  bool videosuccess = false;
  bool isLoadedInterstitial = false;

  void Awake() override;
  void Start() override;

  /// Provider hooks: nothing without a provider.
  void RequestRewardBasedVideo();
  void RequestInterstitial();
  /// The interstitial hook: clears thankyouflag and returns at once.
  void ShowInterstitial();
  /// The quit button: sets thankyouflag and starts the quit sequence.
  void ShowInterstitialATThankyou();

  /// One probe cycle of the rewarded-video wait: the probe, then the retry decision.
  Routine ShowRewardBasedVideo();
  /// One retry decision: a frame, then the next cycle or, past kMaxCycles, the slow-connection message.
  Routine OpenRewardBasedVideo();

  /// Start a series of cycles on owner (the home menu for the offer's Watch, this object for Retry);
  /// false, starting nothing, while a series is already running.
  bool StartSeries(Behaviour& owner);
  /// Whether a series of cycles is under way.
  bool seriesRunning() const;

 private:
  void Called(const char* hook);
  // The series' end: its Loader hidden, when the home menu is still there.
  static void HideLoader();
  bool duplicate_ = false;
  RoutineId series_ = 0;  // the routine carrying the current series
};

}  // namespace stuntline
