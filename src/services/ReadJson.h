#pragma once
// The cross-promotion feed's reader. It fetches the maker's list of other apps,
// keeps each app's texts in the store and its pictures as files in the data
// folder, and from that cache, without the network, rotates a picture through
// the course panels and the home panel, opens the store link of the app shown
// last, builds the home menu's more-games list, and pays the install reward
// for an app the player was sent to and came back with installed.
//
// The first copy set up is Instance and stays for the whole run; a later copy
// ends with its scene. Nothing a feed holds is trusted: the document is checked
// whole before any of it is kept, the pictures are decoded and re-encoded off
// the frame thread within a size cap, and only web links reach the link opener.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiImage.h"

namespace stuntline {

class FeedDocument;
class Image;

class ReadJson : public Behaviour {
 public:
  /// The parsed feed of one reader.
  struct ParseJsonData {
    std::string Status;
    std::vector<std::string> full_thumb_image;            // portrait picture links of the apps kept
    std::vector<std::string> full_thumb_image_landscape;  // banner links
    std::vector<std::string> icon_image;                  // icon links
    std::vector<std::string> Applink;                     // stays empty
    std::vector<std::shared_ptr<Sprite>> FullImage;       // a small copy of each picture downloaded
  };

  /// The feed's path on its service, followed by the game's package id.
  static constexpr const char* kFeedPath = "/artwork_apps/api/AdvertiseNewApplications/15/";
  /// Largest picture accepted from the feed, in bytes and in pixels.
  static constexpr std::size_t kMaxPictureBytes = 4 << 20;
  static constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 22;

  int i = 0;             // the next cached app to show (0, 1 or 2)
  int currentindex = 0;  // the app shown last; the download buttons open its link
  int j = 0;             // indices tried without a cached picture in this search
  std::string url;       // the feed's address
  Ref<UiImage> adImage;  // the promotion image a close button hides
  Ref<Object> moreAppContent;  // the more-games list's container (the home menu's MoregameCoun)
  Ref<Object> MoreAppButton;   // the template cloned for each entry of the list
  Ref<Object> Content;         // the container the list is built in
  static Ref<ReadJson> Instance;  // the first copy set up in the run
  ParseJsonData PJD;
  bool fromMoreApp = false;  // a promotion button sent the player to the store
  bool newAppFlag = false;   // set and cleared with fromMoreApp
  static int appNo;          // the app the player was sent to last

  // The more-games list's layout: entries in rows of listColumns, each listStep from the last.
  int listColumns = 4;
  Vec2 listStep{230.0f, -230.0f};

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  /// Fetch the feed and read it; ignored while a fetch or its downloads are under way.
  Routine APIcalling();
  /// Read a feed document: its apps' texts to the store, then the three download passes.
  void Processjson(const std::string& JsonString);
  /// The download passes over PJD's links: portrait pictures, banners, icons.
  Routine StoreImage();
  Routine StoreImageLandscape();
  Routine StoreIcon();

  /// Put the next cached portrait picture into a course panel's image and show it.
  void ShowOfflineAds(UiImage* image);
  /// Put the next cached icon and banner into the home panel's images.
  void ShowOfflineAdsHome(UiImage* iCon, UiImage* image);
  /// Open the store link of the app shown last (the fallback app's page before anything is cached).
  void ClickonDownloadButton();
  /// Hide adImage's object.
  void clickCloseButton();
  /// Take the home menu's list container and build the list once the network answers.
  void moreapp();
  /// The connectivity probe, then LoadMoreApps.
  Routine checkInternetConnection();
  /// Build the more-games list, one button per cached icon.
  void LoadMoreApps();
  /// Send the player to the store for app open, unless it is installed already.
  void openMoreGame(int open);
  /// Whether an app is installed on the device.
  bool IsAppInstalled(const std::string& bundleID) const;

  /// A cache file's path: D + "/texture" + k and its kin; empty without a data folder.
  std::filesystem::path CacheFile(const char* stem, int k) const;
  /// Whether a download pass or the fetch is under way.
  bool busy() const { return fetching_ || passes_ > 0; }

 private:
  enum class Pass { Picture, Banner, Icon };
  Routine StorePass(Pass pass);
  // Advance the rotation after app i was shown.
  void Shown();
  // Step past a place without a picture; false once the search has tried three.
  bool SkipIndex(int total);
  // The cached picture of a file, or nothing when it is missing or does not decode.
  std::optional<Image> Cached(const std::filesystem::path& file) const;
  void Open(const std::string& link);

  bool duplicate_ = false;
  bool fetching_ = false;
  int passes_ = 0;
  std::string sentPackage_;  // the package of the app openMoreGame sent the player to
};

}  // namespace stuntline
