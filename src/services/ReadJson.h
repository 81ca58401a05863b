#pragma once
// The cross-promotion feed's reader. For now it holds the promotion image that
// the second start-up screen's close button hides. The first copy set up stays
// for the whole run; a later copy ends with its scene.
#include "platform/core/Behaviour.h"
#include "platform/ui/UiImage.h"

namespace stuntline {

class ReadJson : public Behaviour {
 public:
  static Ref<ReadJson> Instance;  // the first copy set up in the run

  Ref<UiImage> adImage;  // the promotion image a close button hides

  /// Put the next cached promotion picture into image; with no picture cached it leaves the image as it is.
  void ShowOfflineAds(UiImage* image);
  /// The promotion picture was tapped: open the promoted app's page (nothing while no feed was read).
  void ClickonDownloadButton();

  void Awake() override;
  void Start() override;
};

}  // namespace stuntline
