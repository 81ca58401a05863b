#include "services/ServicesClasses.h"

#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"
#include "services/GoogleAds.h"
#include "services/ReadJson.h"

namespace stuntline {

void RegisterServicesClasses(Registry& registry) {
  registry.Class<GoogleAds>("GoogleAds")
      .Field("count", &GoogleAds::count)
      .Field("interstial_flag", &GoogleAds::interstial_flag)
      .Field("thankyouflag", &GoogleAds::thankyouflag)
      .Operation("ShowInterstitial", &GoogleAds::ShowInterstitial);
  registry.Class<ReadJson>("ReadJson").Field("adImage", &ReadJson::adImage);
}

void ResetServicesStatics() {
  GoogleAds::Instance = {};
  GoogleAds::hookCalls.clear();
  ReadJson::Instance = {};
}

void ReportServicesStatics(nlohmann::json& statics) {
  statics["GoogleAds"] = {{"Instance", SceneFile::DumpHandle(GoogleAds::Instance.Get())}};
  statics["ReadJson"] = {{"Instance", SceneFile::DumpHandle(ReadJson::Instance.Get())}};
}

void ReportServicesHooks(nlohmann::json& hooks) {
  for (const GoogleAds::HookCall& call : GoogleAds::hookCalls) {
    nlohmann::json& entry = hooks[call.hook];
    if (entry.is_null()) entry = {{"count", 0}, {"unscaledTimes", nlohmann::json::array()}};
    entry["count"] = entry["count"].get<int>() + 1;
    entry["unscaledTimes"].push_back(call.unscaledTime);
  }
}

}  // namespace stuntline
