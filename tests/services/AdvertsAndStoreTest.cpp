// The rewarded-video offer's probe cycles, the quit sequence, rating, sharing
// and the store pages, as the player meets them in the home menu.
#include "ServicesTestKit.h"

namespace stuntline::test {
namespace {

// Drives whole runs of the home menu from scripted clicks and judges them by the report each run
// leaves: messages shown, links opened, stored values and dumped objects. Every test first serves
// a feed for its package id, then calls Play with a timeline and a frame limit long enough for the
// last click to take effect. Within a test the store carries over from one Play to the next.
class AdvertsAndStore : public ServicesRun {};

// Messages are compared whole, so the trailing blank here and in kSlow is part of the expected
// text.
const std::string kOffer = "watch video & get 500 Coin ";
const std::string kOffline = "No Internet Connection Check Your Internet Connection";
const std::string kSlow = "Your internet connection is slow ";

TEST_F(AdvertsAndStore, TheRewardedVideoProbesUntilItGivesUpOrTheNetworkFails) {
  const struct {
    const char* what;
    std::string probe;
    std::string clicks;
    std::vector<std::string> messages;
    // GoogleAds' count when the run ends: it stays at 4 when the fifth probe fails, but is back at
    // 0 after a full series.
    int count;
  } cases[] = {
      {"offline", "/status/500/probe", Clicks({kVideo, kMessageOk}), {kOffer, kOffline}, 0},
      {"online: sixteen cycles, then the slow message", "/probe", Clicks({kVideo, kMessageOk}), {kOffer, kSlow}, 0},
      {"four cycles, then the probe fails", "/fail-after/4/probe", Clicks({kVideo, kMessageOk}), {kOffer, kOffline},
       4},
  };
  Serve("video.test", "{}");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Play already passes a probeUrl of its own; extra arguments come after it, so the case relies
    // on the later value winning.
    const GameResult r = Play("video.test", c.clicks, 300, {"--service", "probeUrl=" + Url(c.probe)});
    EXPECT_EQ(Messages(r), c.messages);
    EXPECT_EQ(r.report["statics"]["GoogleAds"]["count"], c.count);
    const json* loader = r.Object("HomeCanvas/Loader");
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ((*loader)["activeSelf"], false);
    EXPECT_TRUE(Opened(r).empty());
  }
  // The slow message offers Retry, which runs another series.
  const GameResult r = Play("video.test", Clicks({kVideo, kMessageOk}) + Clicks({kMessageOk}, 3.0), 400);
  // Clicks at 1.0 and 1.5 s open and accept the offer; the one at 3.0 s presses Retry, so the
  // first series must be over by then. The offer itself is not shown again.
  EXPECT_EQ(Messages(r), (std::vector<std::string>{kOffer, kSlow, kSlow}));
  EXPECT_EQ(r.report["messages"][1]["okayText"], "Retry");
  EXPECT_EQ(r.report["messages"][1]["closeText"], "Close");
}

TEST_F(AdvertsAndStore, QuittingShowsTheThankYouScreenForTwoSecondsThenEnds) {
  Serve("quit.test", "{}");
  // 600 frames is only a ceiling; the run has to end by itself well before it.
  const GameResult r = Play("quit.test", Clicks({"HomeCanvas/HomePanel/Quit"}), 600);
  const int frames = r.report["frames"].get<int>();
  // At sixty frames a second the click at 1.0 s falls on frame 60 and two seconds add 120, so
  // about 180 frames are expected, with a margin of under five either way.
  EXPECT_GT(frames, 60 + 115);
  EXPECT_LT(frames, 60 + 125);
  EXPECT_EQ(r.report["hooks"]["ShowInterstitialATThankyou"]["count"], 1);
  const json* farewell = r.Object("HomeCanvas/ThankYouPanel");
  ASSERT_NE(farewell, nullptr);
  EXPECT_EQ((*farewell)["activeSelf"], true);
}

TEST_F(AdvertsAndStore, RatingsOfFourAndFiveOpenTheStorePageAndOnlyTheChosenStarLooksChosen) {
  Serve("com.example.rated", "{}");
  const std::string star = "HomeCanvas/RateUsPanel/Stars/Star";
  const std::string page = "https://play.google.com/store/apps/details?id=com.example.rated";
  // The back press at 0.8 s must precede the star clicks, which start at 1.0 s.
  GameResult r = Play("com.example.rated", "0.8 back\n" + Clicks({star + "3"}), 120);
  EXPECT_TRUE(Opened(r).empty());
  EXPECT_TRUE(Pref(r, "RateupDone").is_null());
  r = Play("com.example.rated", "0.8 back\n" + Clicks({star + "4", star + "5", star + "5", star + "2"}), 240);
  // Stars 4, 5 and 5 open the page once each, the repeated press included; the final 2 opens
  // nothing.
  EXPECT_EQ(Opened(r), (std::vector<std::string>{page, page, page}));
  EXPECT_EQ(Pref(r, "RateupDone"), 1);
  for (int k = 1; k <= 5; ++k) {
    const json* o = r.Object(star + std::to_string(k));
    ASSERT_NE(o, nullptr);
    // Star 2 was pressed last, so it alone may carry the earned picture, although higher stars
    // were chosen before it.
    EXPECT_NE(o->dump().find(k == 2 ? "ui/StarEarned.png" : "ui/StarSlot.png"), std::string::npos) << k;
  }
  const json* review = r.Object("HomeCanvas/RateUsPanel/Review");
  ASSERT_NE(review, nullptr);
  EXPECT_EQ((*review)["activeSelf"], true);
}

TEST_F(AdvertsAndStore, ShareHandsOverTwoLinesAndMoreAppsOpensTheMakersPage) {
  Serve("com.example.shared", "{}");
  const GameResult r = Play("com.example.shared", Clicks({"HomeCanvas/HomePanel/ServiceBar/Share",
                                                          "HomeCanvas/HomePanel/ServiceBar/MoreApps"}), 120,
                            {"--service", "developerId=Example Maker"});
  ASSERT_EQ(r.report["shared"].size(), 1u);
  EXPECT_EQ(r.report["shared"][0]["subject"], "Stuntline");
  EXPECT_EQ(r.report["shared"][0]["text"],
            "Download and enjoy this amazing game \n https://play.google.com/store/apps/details?id=com.example.shared");
  // A developer id with a blank makes no well-formed link: nothing opens.
  EXPECT_TRUE(Opened(r).empty());
  // The same button with an id free of blanks does open a page, so the empty list above is due to
  // the id and not to a missed click.
  const GameResult plain = Play("com.example.shared", Clicks({"HomeCanvas/HomePanel/ServiceBar/MoreApps"}), 90,
                                {"--service", "developerId=ExampleMaker"});
  EXPECT_EQ(Opened(plain), (std::vector<std::string>{"https://play.google.com/store/apps/developer?id=ExampleMaker"}));
}

}  // namespace
}  // namespace stuntline::test
