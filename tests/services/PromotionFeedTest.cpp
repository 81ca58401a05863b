// The promotion feed as the player meets it: what a feed leaves in the store
// and the cache, the rotation through the home panel, the download button,
// the more-games list and the install reward.
#include "ServicesTestKit.h"

namespace stuntline::test {
namespace {

// Checks what a served feed leaves in the store and the picture cache, and how later clicks in the
// home menu use it. Each test writes a feed with Serve, runs the game with Play and reads the
// report back. Runs within one test share the store and data folder, so their order matters:
// counts, cached places and the rotation index build on the runs before.
class PromotionFeed : public ServicesRun {};

TEST_F(PromotionFeed, AppsWithAllThreePicturesTakeThePlacesInFeedOrder) {
  std::vector<FeedApp> apps{App(1), App(2), App(3), App(4), App(5)};
  apps[1].banner = "";  // the second app is skipped and takes no place
  Serve("feed.five", Feed(apps));
  const GameResult r = Play("feed.five", "", 60);
  EXPECT_EQ(Pref(r, "custom_more_app_len"), 4);
  // Places are packed without a gap: place 0 holds app 1, place 1 holds app 3, and so on to app 5
  // in place 3.
  const char* kept[] = {"1", "3", "4", "5"};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Pref(r, "Applink" + std::to_string(k)), std::string("https://example.com/app") + kept[k]);
    EXPECT_EQ(Pref(r, "MoreAppPkgName" + std::to_string(k)), std::string("com.example.app") + kept[k]);
  }
  EXPECT_TRUE(Pref(r, "Applink4").is_null());
  // The names come out in the sorted key order of the JSON object, not in download order; '0'
  // sorts before 'L', so texture0 precedes textureLandscape0.
  EXPECT_EQ(CacheFiles(r), (std::vector<std::string>{"icon_texture0", "icon_texture1", "icon_texture2",
                                                     "icon_texture3", "texture0", "texture1", "texture2", "texture3",
                                                     "textureLandscape0", "textureLandscape1", "textureLandscape2",
                                                     "textureLandscape3"}));
  // Four kept apps with two counted downloads each give 8; the skipped app adds nothing.
  EXPECT_EQ(Pref(r, "totalcount"), 8);  // pictures and banners count, icons do not
  // Stored as text, unlike the numeric totalcount; a JSON "1" does not equal 1.
  EXPECT_EQ(Pref(r, "HaveAd"), "1");
  EXPECT_EQ(Pref(r, "HaveLandscapeAd"), "1");
  EXPECT_EQ(Pref(r, "more_applinks_len"), 1);
}

TEST_F(PromotionFeed, EachFetchCountsItsDownloadsAndAStatusOtherThanOneChangesNothing) {
  Serve("feed.two", Feed({App(1), App(2)}));
  EXPECT_EQ(Pref(Play("feed.two", "", 40), "totalcount"), 4);
  // The same feed is downloaded again and added to the stored total: 4 + 2 apps x 2 = 8.
  EXPECT_EQ(Pref(Play("feed.two", "", 40), "totalcount"), 8);
  // The status is tried both as text and as a number, since either form has to switch the feed
  // off.
  for (const json& status : {json("0"), json(0)}) {
    SCOPED_TRACE(status.dump());
    Serve("feed.off", Feed({App(7)}, status));
    const GameResult r = Play("feed.off", "", 40);
    EXPECT_EQ(Pref(r, "totalcount"), 8);
    // Place 0 still holds app 1 of the earlier feed, not app 7.
    EXPECT_EQ(Pref(r, "Applink0"), "https://example.com/app1");
    EXPECT_FALSE(r.report["promotionCache"].contains("texture2"));
  }
}

// Each round opens the promotion panel, presses its download button (the link of
// the app shown) and closes it.
std::string Rounds(int n, double start = 1.0) {
  std::vector<std::string> clicks;
  // A round is three clicks, 1.5 seconds in all. Six rounds from 1.0 s make their last click at
  // 9.5 s, about frame 570, so the caller's frame limit has to lie beyond that.
  for (int k = 0; k < n; ++k) clicks.insert(clicks.end(), {kPromo, kPromoDownload, kPromoClose});
  return Clicks(clicks, start);
}

TEST_F(PromotionFeed, TheHomePanelRotatesOverTheFirstThreeCachedAppsAcrossRestarts) {
  const std::string a = "https://example.com/app";
  Serve("feed.five", Feed({App(0), App(1), App(2), App(3), App(4)}));
  GameResult r = Play("feed.five", Rounds(6), 700);
  // All five apps are cached, yet the fourth show returns to app 0: apps 3 and 4 never come up
  // here.
  EXPECT_EQ(Opened(r), (std::vector<std::string>{a + "0", a + "1", a + "2", a + "0", a + "1", a + "2"}));
  // Two more shows, then a restart carries on from the stored index.
  Play("feed.five", Rounds(2), 300);
  // Eight shows have gone before, ending on app 1, so the ninth must be app 2; a rotation
  // restarted with the game would give app 0.
  r = Play("feed.five", Rounds(1), 200);
  EXPECT_EQ(Opened(r), (std::vector<std::string>{a + "2"}));
}

TEST_F(PromotionFeed, OneCachedAppIsShownEveryTimeAndAHalfCachedOneNever) {
  const std::string a = "https://example.com/app";
  Serve("feed.one", Feed({App(0)}));
  GameResult r = Play("feed.one", Rounds(3), 400);
  EXPECT_EQ(Pref(r, "totalcount"), 2);
  EXPECT_EQ(Opened(r), (std::vector<std::string>{a + "0", a + "0", a + "0"}));
  // A banner without its icon shows nothing and leaves the rotation where it was.
  FeedApp half = App(5);
  // No such file is served, so the icon's download fails while the picture and banner succeed.
  half.icon = "{base}/files/missing.png";
  Serve("feed.half", Feed({half}));
  // Setting the index gives a known start, whatever the three earlier shows stored.
  r = Play("feed.half", Clicks({kPromo}), 100, {"--set", "App_ID=0"});
  // The first run cached an icon in this place; it must be gone, or app 0's icon would stand
  // beside app 5's banner.
  EXPECT_FALSE(r.report["promotionCache"].contains("icon_texture0"));
  const json* banner = r.Object("HomeCanvas/ApPanel/Box/Banner");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->dump().find("textureLandscape"), std::string::npos);
  EXPECT_EQ(Pref(r, "App_ID"), 0);
}

TEST_F(PromotionFeed, TheDownloadButtonOpensTheFallbackPageUntilAPictureIsCached) {
  Serve("feed.none", "{\"status\": \"0\"}");
  GameResult r = Play("feed.none", Clicks({kPromo, kPromoDownload}), 120,
                      {"--service", "fallbackPackageId=org.example.fallback"});
  EXPECT_EQ(Opened(r), (std::vector<std::string>{"https://play.google.com/store/apps/details?id=org.example.fallback"}));
  Serve("feed.one", Feed({App(3)}));
  // The first run stored no link, so only this feed can supply the one opened; a cached app takes
  // precedence over the fallback page.
  r = Play("feed.one", Clicks({kPromo, kPromoDownload}), 120);
  EXPECT_EQ(Opened(r), (std::vector<std::string>{"https://example.com/app3"}));
}

TEST_F(PromotionFeed, TheMoreGamesListIsBuiltFromTheCachedIconsOnceTheProbeAnswers) {
  Serve("feed.three", Feed({App(0), App(1), App(2)}));
  // Only the probe is made to fail; the feed is still served from its own address, so the list
  // stays empty because of the probe and not for want of a feed.
  GameResult r = Play("feed.three", Clicks({kMoreGames}), 90, {"--service", "probeUrl=" + Url("/status/503/probe")});
  EXPECT_EQ(TextAt(r, "HomeCanvas/Panels/MoreGamesPanel/MoregameCoun/Status"), "No Internet \nConnection");
  EXPECT_EQ(r.Object("HomeCanvas/Panels/MoreGamesPanel/MoregameCoun/0"), nullptr);
  // The entry is clicked half a second after the panel opens, so the probe must have answered and
  // the list been built by then.
  r = Play("feed.three", Clicks({kMoreGames, "HomeCanvas/Panels/MoreGamesPanel/MoregameCoun/1"}), 120);
  for (const char* entry : {"0", "1", "2"})
    EXPECT_NE(r.Object(std::string("HomeCanvas/Panels/MoreGamesPanel/MoregameCoun/") + entry), nullptr) << entry;
  EXPECT_EQ(TextAt(r, "HomeCanvas/Panels/MoreGamesPanel/MoregameCoun/2/Name"), "App 2");
  EXPECT_EQ(Opened(r), (std::vector<std::string>{"https://example.com/app1"}));
  // appNo is the index of the entry clicked, counted from 0.
  EXPECT_EQ(r.report["statics"]["ReadJson"]["appNo"], 1);
}

TEST_F(PromotionFeed, TheInstallRewardIsPaidOnceForTheAppThePlayerWasSentTo) {
  Serve("feed.three", Feed({App(0), App(1), App(2)}));
  const std::string install = "HomeCanvas/Panels/MoreGamesPanel/Featured/Install";
  // The player is sent to app 2 at 1.5 s, and the install happens between pause and resume, as if
  // done in the store. The second pause and resume, with nothing new installed, would expose a
  // reward paid on every return. The last click at 3.5 s tries the button of the app now
  // installed.
  const std::string timeline = Clicks({kMoreGames, install + "2"}) +
                               "2.0 pause\n2.2 install com.example.app2\n2.4 resume\n"
                               "3.0 pause\n3.2 resume\n" + Clicks({install + "2"}, 3.5);
  const GameResult r = Play("feed.three", timeline, 300);
  // Checked after both resumes, so a second payment would show here as a higher total.
  EXPECT_EQ(r.report["globals"]["Coin"], 1000);
  // Once installed, its button sends nowhere.
  EXPECT_EQ(Opened(r), (std::vector<std::string>{"https://example.com/app2"}));
}

}  // namespace
}  // namespace stuntline::test
