#pragma once
// The promotion feed's document, read and checked whole before anything of it
// is used: a document that is too large, nested too deep, lists too many apps,
// misses a field or holds a field of the wrong kind is refused as a whole.
//
//   {"status": "1",
//    "data": [{"full_thumb_image": ..., "thumb_image": ..., "full_thumb_image_landscape": ...,
//              "app_link": ..., "name": ..., "package_name": ...}, ...],
//    "more_apps": [{"sub_category": [{"app_link": ...}, ...]}, ...]}
//
// Only a document whose status reads "1" is read past its status. An app is
// kept when its three picture links are all non-empty; the others take no place.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stuntline {

class FeedDocument {
 public:
  static constexpr std::size_t kMaxBytes = 512 * 1024;
  static constexpr int kMaxDepth = 16;
  static constexpr std::size_t kMaxApps = 64;       // entries of "data"
  static constexpr std::size_t kMaxMoreLinks = 64;  // entries of "sub_category"
  static constexpr std::size_t kMaxText = 2048;     // any one link or name

  /// One app kept from "data"; its picture links have every space written as %20.
  struct App {
    std::string picture;  // "full_thumb_image": the portrait picture
    std::string icon;     // "thumb_image"
    std::string banner;   // "full_thumb_image_landscape"
    std::string link;     // "app_link"
    std::string name;
    std::string packageName;
  };

  std::string status;                     // the text of "status"
  std::vector<App> apps;                  // the apps kept, in feed order (empty unless status is "1")
  std::vector<std::string> moreAppLinks;  // "more_apps"[0]."sub_category"[m]."app_link"

  /// Read a document; nullopt with error set when any check fails.
  static std::optional<FeedDocument> Parse(std::string_view text, std::string& error);
  /// Whether the document is one to use (its status reads "1").
  bool usable() const { return status == "1"; }
};

}  // namespace stuntline
