// A broken or hostile promotion service: each case ends with the game running
// on, nothing of the feed kept, no picture cached and nothing opened, and what
// an earlier feed left behind still there unless it would be shown wrongly.
#include <cstring>

#include "ServicesTestKit.h"
#include "platform/render/image/Image.h"

namespace stuntline::test {
namespace {

class HostileFeed : public ServicesRun {};

TEST_F(HostileFeed, ADocumentThatFailsAnyCheckChangesNothing) {
  const std::string good = Feed({App(1)});
  json partial = json::parse(good);
  partial.erase("more_apps");
  std::string wrongType = good;
  wrongType.replace(wrongType.find("\"App 1\""), 7, "42");
  const struct {
    const char* what;
    std::string package;
    std::string document;  // empty: the package's name asks the service to misbehave
  } cases[] = {
      {"cut short", "feed.cut", good.substr(0, good.size() / 2)},
      {"100 000 nested lists", "feed.deep", std::string(100000, '[') + std::string(100000, ']')},
      {"deep inside a usable document", "feed.inner",
       "{\"status\":\"1\",\"x\":" + std::string(5000, '[') + std::string(5000, ']') + "}"},
      {"a name that is not text", "feed.typed", wrongType},
      {"no more_apps", "feed.partial", partial.dump()},
      {"too many apps", "feed.many", Feed(std::vector<FeedApp>(65, App(1)))},
      {"a 50 MB body", "huge.b50000000", ""},
      {"a server that never answers", "never.answers", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.document.empty()) Serve(c.package, c.document);
    const GameResult r = Play(c.package, Clicks({kPromo, kPromoDownload}), 120);
    EXPECT_TRUE(Pref(r, "Applink0").is_null());
    EXPECT_TRUE(Pref(r, "custom_more_app_len").is_null());
    EXPECT_TRUE(CacheFiles(r).empty());
    // Nothing cached: the download button opens the game's own fallback page only.
    EXPECT_EQ(Opened(r), (std::vector<std::string>{
                             "https://play.google.com/store/apps/details?id=io.github.stuntline.Stuntline"}));
  }
}

TEST_F(HostileFeed, PicturesThatDoNotDecodeAreNotKeptAndRemoveTheOldPictureOfTheirPlace) {
  // A first feed caches app 1's pictures in place 0.
  Serve("feed.pics", Feed({App(1)}));
  GameResult r = Play("feed.pics", "", 40);
  ASSERT_EQ(CacheFiles(r).size(), 3u);
  std::string error;
  const auto jpeg = Image(64, 64, Color{0.2f, 0.5f, 0.8f, 1}).EncodeJpeg(80, error);
  ServeFile("whole.jpg", jpeg);
  FeedApp bad = App(2);
  bad.picture = "{base}/forged/60000x60000.png";  // a header claiming 3.6 billion pixels
  bad.banner = "{base}/half/files/whole.jpg";      // a JPEG cut in half
  bad.icon = "{base}/files/whole.jpg";             // fine: kept, as a PNG
  Serve("feed.pics", Feed({bad}));
  r = Play("feed.pics", "", 40);
  EXPECT_EQ(CacheFiles(r), (std::vector<std::string>{"icon_texture0"}));
  EXPECT_EQ(Pref(r, "totalcount"), 2);  // only the first feed's two
  // A cached file that does not decode counts as missing.
  std::ofstream(run_.dir() / "data" / "icon_texture0", std::ios::trunc) << "not a picture";
  r = Play("feed.none", Clicks({kMoreGames}), 90);
  EXPECT_EQ(r.Object("HomeCanvas/Panels/MoreGamesPanel/MoregameCoun/0"), nullptr);
}

TEST_F(HostileFeed, LinksOtherThanWebLinksAreNeverOpened) {
  std::vector<FeedApp> apps;
  for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "intent://scan/#Intent;scheme=x;end", "",
                           "0", "https://example.com/ok"}) {
    FeedApp a = App(static_cast<int>(apps.size()));
    a.link = link;
    apps.push_back(a);
  }
  Serve("feed.links", Feed(apps));
  const std::string item = "HomeCanvas/Panels/MoreGamesPanel/MoregameCoun/";
  std::vector<std::string> clicks{kMoreGames};
  for (int k = 0; k < 6; ++k) clicks.push_back(item + std::to_string(k));
  const GameResult r = Play("feed.links", Clicks(clicks), 300);
  EXPECT_EQ(Pref(r, "custom_more_app_len"), 6);
  ASSERT_NE(r.Object(item + "5"), nullptr);
  EXPECT_EQ(Opened(r), (std::vector<std::string>{"https://example.com/ok"}));
}

}  // namespace
}  // namespace stuntline::test
