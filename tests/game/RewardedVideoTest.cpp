// The rewarded video's series of probe cycles where the screen cannot take
// the player: a second Watch while a series runs, a scene that stops the wait
// after one cycle, and a home menu left while a probe is out.
#include <memory>

#include "FeedServer.h"
#include "MenuTestKit.h"
#include "menu/UIManager.h"
#include "platform/core/ServiceSettings.h"
#include "platform/net/HttpClient.h"
#include "services/GoogleAds.h"

namespace stuntline::test {
namespace {

class RewardedVideo : public MenuFixture {
 protected:
  void SetUp() override {
    server = std::make_unique<FeedServer>(dir);
    ASSERT_TRUE(server->ok());
    ServiceSettings settings;
    settings.probeUrl = server->Url("/probe");
    settings.connectTimeout = 0.5;
    settings.transferTimeout = 1;
    engine->AddService<ServiceSettings>(settings);
    engine->AddService<HttpClient>(true);  // each probe answers on the next frame
    MakeMessagePanel();
    Object& home = engine->CreateObject("HomeCanvas");
    Object& loader = engine->CreateObject("Loader", &home);
    loader.SetActive(false);
    menu = home.AddComponent<UIManager>();
    menu->Loader = Ref<Object>(&loader);
    ads = engine->CreateObject("GoogleAds").AddComponent<GoogleAds>();
    Frames(1);
    ASSERT_EQ(GoogleAds::Instance.Get(), ads);
  }
  int Shown(const std::string& message) const {
    int n = 0;
    for (const auto& m : MessagePanel::shownMessages) n += m.message == message ? 1 : 0;
    return n;
  }

  std::unique_ptr<FeedServer> server;
  UIManager* menu = nullptr;
  GoogleAds* ads = nullptr;
};

TEST_F(RewardedVideo, WatchWhileASeriesRunsStartsNothingAndTheSeriesEndsInOneSlowMessage) {
  ASSERT_TRUE(ads->StartSeries(*menu));
  Frames(5);
  EXPECT_TRUE(ads->seriesRunning());
  EXPECT_FALSE(ads->StartSeries(*menu));
  EXPECT_FALSE(ads->StartSeries(*ads));
  Frames(80);
  EXPECT_FALSE(ads->seriesRunning());
  EXPECT_EQ(Shown("Your internet connection is slow "), 1);
  EXPECT_EQ(ads->count, 0);
  EXPECT_FALSE(menu->Loader->activeSelf());
}

TEST_F(RewardedVideo, TheSceneFlagStopsTheWaitAfterOneCycleWithTheIndicatorUp) {
  ads->interstial_flag = true;
  ASSERT_TRUE(ads->StartSeries(*menu));
  Frames(40);
  EXPECT_EQ(ads->count, 1);
  EXPECT_TRUE(menu->Loader->activeSelf());
  EXPECT_TRUE(MessagePanel::shownMessages.empty());
  EXPECT_TRUE(ads->StartSeries(*menu));  // the series is over: Watch starts the next
}

TEST_F(RewardedVideo, ASeriesWhoseHomeMenuIsLeftEndsQuietly) {
  ASSERT_TRUE(ads->StartSeries(*ads));  // a Retry: it runs on the advert object
  Frames(3);
  engine->Destroy(menu->object());
  Frames(40);
  EXPECT_FALSE(ads->seriesRunning());
  EXPECT_TRUE(MessagePanel::shownMessages.empty());
  EXPECT_LT(ads->count, GoogleAds::kMaxCycles);
}

}  // namespace
}  // namespace stuntline::test
