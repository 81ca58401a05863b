#pragma once
// Runs of the home menu against the local feed service: a feed written for the
// run's package id, the game pointed at the service with short timeouts, and
// what the run kept, opened and showed read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "FeedServer.h"
#include "GameRun.h"

namespace stuntline::test {

using nlohmann::json;

/// One app of a feed: its links ("{base}" stands for the service's address).
struct FeedApp {
  std::string picture, icon, banner, link, name, package;
};

/// App n with pictures of its own that the service draws.
inline FeedApp App(int n) {
  const std::string k = std::to_string(n);
  return {"{base}/png/40x60/p" + k, "{base}/png/16x16/i" + k, "{base}/png/80x40/b" + k, "https://example.com/app" + k,
          "App " + k, "com.example.app" + k};
}

/// A feed document of these apps.
inline std::string Feed(const std::vector<FeedApp>& apps, const json& status = "1") {
  json data = json::array();
  for (const FeedApp& a : apps)
    data.push_back({{"full_thumb_image", a.picture}, {"thumb_image", a.icon}, {"full_thumb_image_landscape", a.banner},
                    {"app_link", a.link}, {"name", a.name}, {"package_name", a.package}});
  return json{{"status", status}, {"data", data},
              {"more_apps", {{{"sub_category", {{{"app_link", "https://example.com/more"}}}}}}}}
      .dump();
}

class ServicesRun : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = run_.dir() / "service";
    std::filesystem::create_directories(root_);
    server_ = std::make_unique<FeedServer>(root_);
    ASSERT_TRUE(server_->ok());
  }

  /// Serve a document as the feed of package id package.
  void Serve(const std::string& package, const std::string& document) const {
    std::ofstream(root_ / (package + ".json"), std::ios::binary) << document;
  }
  /// A file the service gives at /files/name.
  void ServeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
    std::ofstream(root_ / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                         static_cast<std::streamsize>(bytes.size()));
  }

  /// The home menu for a number of frames with this timeline, the game's package id set to package
  /// (whose feed the service gives); the store and data folder carry over from run to run.
  GameResult Play(const std::string& package, const std::string& timeline, int frames,
                  const std::vector<std::string>& extra = {}) const {
    std::vector<std::string> args{"--scene", "Home", "--prefs", run_.PrefsFile().string(),
                                  "--frames", std::to_string(frames),
                                  "--input", run_.Write("input.txt", timeline).string(),
                                  "--report", run_.ReportFile().string(), "--dump", run_.DumpFile().string(),
                                  "--service", "feedBase=" + server_->Url(),
                                  "--service", "probeUrl=" + server_->Url("/probe"),
                                  "--service", "packageId=" + package,
                                  "--service", "connectTimeout=0.5", "--service", "transferTimeout=1"};
    args.insert(args.end(), extra.begin(), extra.end());
    GameResult r = run_.Run(args);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r;
  }

  /// A stored value, or null when the key is missing.
  static json Pref(const GameResult& r, const std::string& key) {
    const json& prefs = r.report["prefs"];
    return prefs.contains(key) ? prefs[key]["value"] : json();
  }
  /// The promotion cache files present at the end of the run, by name.
  static std::vector<std::string> CacheFiles(const GameResult& r) {
    std::vector<std::string> names;
    for (const auto& [name, size] : r.report["promotionCache"].items()) names.push_back(name);
    return names;
  }
  /// Every link handed to the opener, in order.
  static std::vector<std::string> Opened(const GameResult& r) {
    return r.report["opened"].get<std::vector<std::string>>();
  }
  /// The messages shown, in order.
  static std::vector<std::string> Messages(const GameResult& r) {
    std::vector<std::string> out;
    for (const json& m : r.report["messages"]) out.push_back(m["message"].get<std::string>());
    return out;
  }

  /// The text of the label at a dumped object's path, or "<no PATH>".
  static std::string TextAt(const GameResult& r, const std::string& path) {
    if (const json* o = r.Object(path))
      for (const json& c : (*o)["components"])
        if (c["type"] == "Text") return c["text"].get<std::string>();
    return "<no " + path + ">";
  }

  std::string Url(const std::string& path) const { return server_->Url(path); }

  GameRun run_;
  std::filesystem::path root_;
  std::unique_ptr<FeedServer> server_;
};

// Timeline paths of the home menu's service controls.
inline constexpr const char* kPromo = "HomeCanvas/HomePanel/ServiceBar/Promo";
inline constexpr const char* kPromoDownload = "HomeCanvas/ApPanel/Box/Download";
inline constexpr const char* kPromoClose = "HomeCanvas/ApPanel/Box/Close";
inline constexpr const char* kMoreGames = "HomeCanvas/HomePanel/ServiceBar/MoreGames";
inline constexpr const char* kVideo = "HomeCanvas/HomePanel/ServiceBar/Video";
inline constexpr const char* kMessageOk = "MessagePanel/Dialog/Box/Okay";

/// "t click path" lines, one every half second from start.
inline std::string Clicks(const std::vector<std::string>& paths, double start = 1.0) {
  std::string out;
  for (std::size_t n = 0; n < paths.size(); ++n)
    out += std::to_string(start + 0.5 * static_cast<double>(n)) + " click " + paths[n] + "\n";
  return out;
}

}  // namespace stuntline::test
