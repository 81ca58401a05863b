// Transfers against the local feed service: each ends, well or failed, within
// its limits, and the frame thread only ever picks up finished results.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "FeedServer.h"
#include "platform/net/BackgroundTasks.h"
#include "platform/net/HttpClient.h"

namespace stuntline {
namespace {

using test::FeedServer;

// Poll as a frame loop would until the reply is in (or a generous bound passes).
bool Await(HttpClient& http, const HttpResponse& reply) {
  for (int i = 0; i < 2000 && !reply.done(); ++i) {
    http.Poll();
    if (!reply.done()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return reply.done();
}

class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("stuntline-http-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    std::ofstream(root_ / "doc.txt") << "hello";
    server_ = std::make_unique<FeedServer>(root_);
    ASSERT_TRUE(server_->ok());
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(root_);
  }
  std::filesystem::path root_;
  std::unique_ptr<FeedServer> server_;
};

TEST_F(HttpClientTest, EachTransferEndsWithinItsLimits) {
  const HttpLimits tight{.connectTimeout = 1, .totalTimeout = 0.5, .maxBytes = 4096};
  struct Case {
    std::string path;
    bool ok;
    std::string body;
  } cases[] = {
      {"/files/doc.txt", true, "hello"},
      {"/files/missing", false, ""},          // 404
      {"/status/500/files/doc.txt", false, ""},
      {"/huge/5000", false, ""},               // announced past the cap
      {"/short/files/doc.txt", false, ""},     // ends short of its length
      {"/reset/files/doc.txt", false, ""},
      {"/never", false, ""},                   // the total timeout ends it
      {"/slow/2/files/doc.txt", false, ""},
  };
  HttpClient http;
  std::vector<std::shared_ptr<HttpResponse>> replies;
  for (const Case& c : cases) replies.push_back(http.Get(server_->Url(c.path), tight));
  // Nothing is handed over before a poll, however fast the server is.
  for (const auto& r : replies) EXPECT_FALSE(r->done());
  for (std::size_t i = 0; i < replies.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    ASSERT_TRUE(Await(http, *replies[i]));
    EXPECT_EQ(replies[i]->ok(), cases[i].ok) << replies[i]->error();
    EXPECT_EQ(replies[i]->body(), cases[i].body);
    EXPECT_EQ(replies[i]->error().empty(), cases[i].ok);
  }
  EXPECT_EQ(http.pending(), 0);
}

TEST_F(HttpClientTest, OnlyWebSchemesAreSpokenAndTheSizeCapHolds) {
  HttpClient http;
  const HttpLimits limits{.connectTimeout = 1, .totalTimeout = 2, .maxBytes = 64};
  auto file = http.Get("file:///etc/passwd", limits);
  auto big = http.Get(server_->Url("/noise/2000/1.png"), limits);
  ASSERT_TRUE(Await(http, *file));
  ASSERT_TRUE(Await(http, *big));
  EXPECT_FALSE(file->ok());
  EXPECT_TRUE(file->body().empty());
  EXPECT_FALSE(big->ok());
  EXPECT_NE(big->error().find("larger"), std::string::npos) << big->error();
}

TEST_F(HttpClientTest, ShutDownAbandonsTransfersUnderWay) {
  HttpClient http;
  auto reply = http.Get(server_->Url("/never"), HttpLimits{.connectTimeout = 1, .totalTimeout = 60});
  const auto start = std::chrono::steady_clock::now();
  http.Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(http.Get(server_->Url("/files/doc.txt"), {})->ok());
}

TEST(BackgroundTasksTest, TasksRunInOrderAndAreDoneOnlyAfterAPoll) {
  BackgroundTasks tasks;
  auto log = std::make_shared<std::vector<int>>();
  std::vector<std::shared_ptr<const BackgroundTask>> queued;
  for (int i = 0; i < 5; ++i) queued.push_back(tasks.Run([log, i] { log->push_back(i); }));
  tasks.Drain();
  for (const auto& t : queued) EXPECT_TRUE(t->done());
  EXPECT_EQ(*log, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(tasks.pending(), 0);
  tasks.Shutdown();
  EXPECT_TRUE(tasks.Run([] {})->done());  // nothing runs after shut-down, and no one waits for it
}

}  // namespace
}  // namespace stuntline
