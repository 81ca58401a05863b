#include "services/GoogleAds.h"

#include "menu/MessagePanel.h"
#include "menu/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/ServiceSettings.h"
#include "platform/core/SingleCopy.h"
#include "platform/net/HttpClient.h"

namespace stuntline {

Ref<GoogleAds> GoogleAds::Instance;
std::vector<GoogleAds::HookCall> GoogleAds::hookCalls;

namespace {

// The probe page is small; more than this is not the page.
constexpr std::size_t kMaxProbeBytes = 1 << 20;

}  // namespace

void GoogleAds::Called(const char* hook) { hookCalls.push_back({hook, engine().time().unscaledTime()}); }

void GoogleAds::Awake() {
  // Persistent from creation on, so that a scene started directly from the
  // command line keeps it although the start-up screen never runs a frame.
  duplicate_ = !KeepSingleCopy(*this);
}

void GoogleAds::Start() {
  if (duplicate_) return;
  Instance = Ref<GoogleAds>(this);
  // Where a provider would be set up and its first adverts requested.
}

void GoogleAds::RequestRewardBasedVideo() { Called("RequestRewardBasedVideo"); }

void GoogleAds::RequestInterstitial() { Called("RequestInterstitial"); }

void GoogleAds::ShowInterstitial() {
  Called("ShowInterstitial");
  thankyouflag = false;
}

void GoogleAds::ShowInterstitialATThankyou() {
  Called("ShowInterstitialATThankyou");
  thankyouflag = true;
  // The menu's routine runs on this object, which outlives the menu.
  if (UIManager* menu = UIManager::Instance.Get()) StartCoroutine(menu->Show_interAd_in_thankyoupanel());
  else engine().Quit();
}

bool GoogleAds::seriesRunning() const { return series_ != 0 && engine().RoutineRunning(series_); }

bool GoogleAds::StartSeries(Behaviour& owner) {
  if (seriesRunning()) return false;
  series_ = engine().StartRoutine(owner, ShowRewardBasedVideo());
  return true;
}

void GoogleAds::HideLoader() {
  if (UIManager* menu = UIManager::Instance.Get())
    if (Object* loader = menu->Loader.Get()) loader->SetActive(false);
}

Routine GoogleAds::ShowRewardBasedVideo() {
  UIManager* menu = UIManager::Instance.Get();
  if (!menu) co_return;  // no home menu: nothing to wait in
  if (Object* loader = menu->Loader.Get()) loader->SetActive(true);
  HttpClient* http = engine().Service<HttpClient>();
  const ServiceSettings* settings = engine().Service<ServiceSettings>();
  if (!http || !settings) {
    HideLoader();
    co_return;
  }
  HttpLimits limits{settings->connectTimeout, settings->transferTimeout, kMaxProbeBytes};
  auto reply = http->Get(settings->probeUrl, limits);
  // A plain pointer in the wait: GCC 12 destroys a non-trivial capture of an awaited temporary twice.
  co_await WaitUntil([r = reply.get()] { return r->done(); });
  // A course may have been started while the probe ran: the series ends quietly.
  if (!UIManager::Instance) co_return;
  if (!reply->ok()) {
    if (MessagePanel* panel = MessagePanel::Instance.Get())
      panel->Show("No Internet Connection Check Your Internet Connection", "Okay", [] {
        if (MessagePanel* p = MessagePanel::Instance.Get()) p->Close();
      });
    HideLoader();
    co_return;
  }
  series_ = StartCoroutine(OpenRewardBasedVideo());
}

Routine GoogleAds::OpenRewardBasedVideo() {
  co_await NextFrame();
  if (!UIManager::Instance) co_return;
  ++count;
  if (count > kMaxCycles) {
    count = 0;
    if (MessagePanel* panel = MessagePanel::Instance.Get())
      panel->Show("Your internet connection is slow ", "Retry", "Close", [] {
        GoogleAds* ads = GoogleAds::Instance.Get();
        if (ads) ads->StartSeries(*ads);
        if (MessagePanel* p = MessagePanel::Instance.Get()) p->Close();
      });
    HideLoader();
    co_return;
  }
  // Where a provider with a video ready would show it instead of probing again.
  if (!interstial_flag) series_ = StartCoroutine(ShowRewardBasedVideo());
}

}  // namespace stuntline
