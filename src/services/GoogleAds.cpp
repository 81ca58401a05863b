#include "services/GoogleAds.h"

#include "platform/core/SingleCopy.h"

namespace stuntline {

Ref<GoogleAds> GoogleAds::Instance;

void GoogleAds::Awake() {
  // Persistent from creation on, so that a scene started directly from the
  // command line keeps it although the start-up screen never runs a frame.
  duplicate_ = !KeepSingleCopy(*this);
}

void GoogleAds::Start() {
  if (duplicate_) return;
  Instance = Ref<GoogleAds>(this);
}

void GoogleAds::ShowInterstitial() { thankyouflag = false; }

}  // namespace stuntline
