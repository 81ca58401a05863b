#include "services/GoogleAds.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace stuntline {

Ref<GoogleAds> GoogleAds::Instance;

void GoogleAds::Awake() {
  const auto copies = engine().FindObjectsOfType<GoogleAds>(true);
  duplicate_ = std::any_of(copies.begin(), copies.end(), [this](const GoogleAds* g) { return g != this; });
  if (duplicate_) {
    engine().Destroy(object());
    return;
  }
  // Persistent from creation on, so that a scene started directly from the
  // command line keeps it although the start-up screen never runs a frame.
  engine().DontDestroyOnLoad(object());
}

void GoogleAds::Start() {
  if (duplicate_) return;
  Instance = Ref<GoogleAds>(this);
}

void GoogleAds::ShowInterstitial() { thankyouflag = false; }

}  // namespace stuntline
