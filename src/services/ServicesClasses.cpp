/*
 * Connects the two service components, GoogleAds and ReadJson, to scene loading and to a JSON
 * report of the run. Registration binds quoted names to member pointers. The other functions clear
 * or read the classes' static state, except the cache report, which looks only at the data folder.
 * Reporting changes nothing it reports on, so the report functions can run in any order.
 */
#include "services/ServicesClasses.h"

#include <nlohmann/json.hpp>
#include <regex>

#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"
#include "services/GoogleAds.h"
#include "services/ReadJson.h"

namespace stuntline {

// The quoted strings are the names scene files use, so a renamed C++ member must keep its string
// here.
void RegisterServicesClasses(Registry& registry) {
  registry.Class<GoogleAds>("GoogleAds")
      .Field("count", &GoogleAds::count)
      .Field("interstial_flag", &GoogleAds::interstial_flag)
      .Field("thankyouflag", &GoogleAds::thankyouflag)
      .Field("Reward_flag", &GoogleAds::Reward_flag)
      .Field("videosuccess", &GoogleAds::videosuccess)
      .Field("isLoadedInterstitial", &GoogleAds::isLoadedInterstitial)
      .Operation("RequestRewardBasedVideo", &GoogleAds::RequestRewardBasedVideo)
      .Operation("RequestInterstitial", &GoogleAds::RequestInterstitial)
      .Operation("ShowInterstitial", &GoogleAds::ShowInterstitial)
      .Operation("ShowInterstitialATThankyou", &GoogleAds::ShowInterstitialATThankyou);
  registry.Class<ReadJson>("ReadJson")
      .Field("i", &ReadJson::i)
      .Field("currentindex", &ReadJson::currentindex)
      .Field("j", &ReadJson::j)
      .Field("url", &ReadJson::url)
      .Field("adImage", &ReadJson::adImage)
      .Field("moreAppContent", &ReadJson::moreAppContent)
      .Field("MoreAppButton", &ReadJson::MoreAppButton)
      .Field("Content", &ReadJson::Content)
      .Field("fromMoreApp", &ReadJson::fromMoreApp)
      .Field("newAppFlag", &ReadJson::newAppFlag)
      .Field("listColumns", &ReadJson::listColumns)
      .Field("listStep", &ReadJson::listStep)
      .Operation("moreapp", &ReadJson::moreapp)
      .Operation("ClickonDownloadButton", &ReadJson::ClickonDownloadButton)
      .Operation("clickCloseButton", &ReadJson::clickCloseButton)
      .Operation("LoadMoreApps", &ReadJson::LoadMoreApps)
      .Operation("openMoreGame", &ReadJson::openMoreGame);
}

// Only static members go back; a field such as GoogleAds::count belongs to a component and is not
// touched.
void ResetServicesStatics() {
  GoogleAds::Instance = {};
  GoogleAds::hookCalls.clear();
  ReadJson::Instance = {};
  ReadJson::appNo = 0;
}

void ReportServicesStatics(nlohmann::json& statics) {
  const GoogleAds* ads = GoogleAds::Instance.Get();
  // count lives on the instance, so without one there is nothing to read and 0 is written.
  statics["GoogleAds"] = {{"Instance", SceneFile::DumpHandle(ads)}, {"count", ads ? ads->count : 0}};
  statics["ReadJson"] = {{"Instance", SceneFile::DumpHandle(ReadJson::Instance.Get())}, {"appNo", ReadJson::appNo}};
}

void ReportServicesHooks(nlohmann::json& hooks) {
  for (const GoogleAds::HookCall& call : GoogleAds::hookCalls) {
    nlohmann::json& entry = hooks[call.hook];
    // Indexing by a hook not met before creates a null entry, which marks its first call. Two
    // calls at 1.5 and 4.0 leave count 2 and unscaledTimes [1.5, 4.0]; a second run over the same
    // object would add to those figures.
    if (entry.is_null()) entry = {{"count", 0}, {"unscaledTimes", nlohmann::json::array()}};
    entry["count"] = entry["count"].get<int>() + 1;
    entry["unscaledTimes"].push_back(call.unscaledTime);
  }
}

void ReportServicesCache(const std::filesystem::path& dataDir, nlohmann::json& cache) {
  // Set before the early return, so a missing folder gives an empty object, not null.
  cache = nlohmann::json::object();
  std::error_code ec;
  if (dataDir.empty() || !std::filesystem::is_directory(dataDir, ec)) return;
  // regex_match needs the whole name to fit: texture12 is listed, texture and texture12.png are
  // not.
  static const std::regex kCacheName("(texture|textureLandscape|icon_texture)[0-9]+");
  for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec)) {
    const std::string name = entry.path().filename().string();
    if (std::regex_match(name, kCacheName) && entry.is_regular_file(ec)) cache[name] = entry.file_size(ec);
  }
}

}  // namespace stuntline
