// The link opener, the share stand-in and the package query: what reaches the
// system, and what is refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/net/PackageManager.h"
#include "platform/net/ShareSheet.h"
#include "platform/net/UrlOpener.h"

namespace stuntline {
namespace {

// Checks the three services by what they return and by the record each keeps: the opener's list of
// opened links, the share sheet's list of shares, and the package manager's list file on disk. The
// package test works in a temporary folder of its own and removes it at the end.
TEST(UrlOpenerTest, OnlyWellFormedWebLinksAndAllowedStoreLinksAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {
      {"https://play.google.com/store/apps/details?id=com.example.game", true},
      {"http://127.0.0.1:8080/a%20b", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"market://details?id=com.example", true},  // the store's own prefix
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"0", false},
      {"", false},
      {"https://", false},
      {"https://exa mple.com", false},
      {"https://example.com/\"onload", false},
      {"https://example.com:99999999/", false},
      {"https://example.com\n--help", false},
      {"https:example.com", false},
      {"market://details?id=a b", false},
      {"-https://example.com", false},
  };
  UrlOpener opener(true);
  // Allowed before any link is tried. The prefix does not excuse the rest of a link: the market
  // link with a space in it is still refused.
  opener.AllowPrefix("market://");
  // Collected in the order of the table, so the opener's record must hold the accepted links in
  // that order and none of the refused ones.
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    EXPECT_EQ(opener.Open(c.url), c.opened) << c.url;
    if (c.opened) expected.push_back(c.url);
  }
  EXPECT_EQ(opener.opened(), expected);
  // The start of this link is 20 characters long, which puts the whole 20 over the limit.
  EXPECT_FALSE(opener.Accepts("https://example.com/" + std::string(UrlOpener::kMaxLength, 'a')));
}

TEST(ShareSheetTest, EveryShareIsListedAndAHeadlessRunNeedsNoClipboard) {
  ShareSheet sheet(true);
  sheet.Share("Stuntline", "line one\n line two");
  // A share with no subject and no text still counts as an entry.
  sheet.Share("", "");
  ASSERT_EQ(sheet.shared().size(), 2u);
  EXPECT_EQ(sheet.shared()[0].subject, "Stuntline");
  EXPECT_EQ(sheet.shared()[0].text, "line one\n line two");
}

TEST(PackageManagerTest, InstalledAppsAreReadFromTheListAndAddedOnce) {
  const auto dir = std::filesystem::temp_directory_path() / ("stuntline-pkg-" + std::to_string(::getpid()));
  // A folder left by an earlier run with the same process number would break the check that there
  // is no list yet.
  std::filesystem::remove_all(dir);
  PackageManager pm(dir);
  EXPECT_FALSE(pm.IsAppInstalled("com.example.one"));  // no list yet
  EXPECT_TRUE(pm.Install("com.example.one"));
  // Installing again succeeds but adds no second line, as the file's contents show below.
  EXPECT_TRUE(pm.Install("com.example.one"));
  EXPECT_TRUE(pm.TakeScriptAction({0, "install", {"com.example.two"}, 1}));
  // The result tells whether the action was taken, and "back" is not one for the package manager.
  EXPECT_FALSE(pm.TakeScriptAction({0, "back", {}, 1}));
  for (const char* bad : {"", "0", "example", ".x.y", "a..b", "a.1b", "a b.c", "a/b.c", "../etc", "x.y\n"}) {
    EXPECT_FALSE(pm.Install(bad)) << bad;
    EXPECT_FALSE(pm.IsAppInstalled(bad)) << bad;
  }
  EXPECT_TRUE(pm.IsAppInstalled("com.example.one"));
  EXPECT_TRUE(pm.IsAppInstalled("com.example.two"));
  // This is the start of both installed names, so names have to match whole.
  EXPECT_FALSE(pm.IsAppInstalled("com.example"));
  std::ifstream in(dir / PackageManager::kListFile);
  std::string all((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, "com.example.one\ncom.example.two\n");
  EXPECT_FALSE(PackageManager({}).Install("com.example.one"));  // no folder: nothing kept
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace stuntline
