#include "services/GoogleAds.h"

#include "platform/core/Engine.h"
#include "platform/core/SingleCopy.h"

namespace stuntline {

Ref<GoogleAds> GoogleAds::Instance;
std::vector<GoogleAds::HookCall> GoogleAds::hookCalls;

void GoogleAds::Called(const char* hook) { hookCalls.push_back({hook, engine().time().unscaledTime()}); }

void GoogleAds::Awake() {
  // Persistent from creation on, so that a scene started directly from the
  // command line keeps it although the start-up screen never runs a frame.
  duplicate_ = !KeepSingleCopy(*this);
}

void GoogleAds::Start() {
  if (duplicate_) return;
  Instance = Ref<GoogleAds>(this);
}

void GoogleAds::ShowInterstitial() {
  Called("ShowInterstitial");
  thankyouflag = false;
}

}  // namespace stuntline
