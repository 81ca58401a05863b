// The game killed at any moment (a phone reclaiming memory, a power cut of the
// process) must keep every value that was committed before the kill.
#include "platform/store/Preferences.h"

#include "DamagedStore.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace stuntline {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Runs in the forked child: count up from what is stored, and report each count
// on the pipe only once Flush says it is committed.
[[noreturn]] void CountUntilKilled(const std::filesystem::path& file, int reportFd) {
  auto prefs = Preferences::Open(file);
  int n = prefs->GetInt("Counter");
  // A bound in case the parent dies before it kills us.
  auto giveUp = Clock::now() + 10s;
  while (Clock::now() < giveUp) {
    ++n;
    prefs->SetInt("Counter", n);
    prefs->SetString("CounterText", std::to_string(n));
    prefs->SetFloat("CounterHalf", n * 0.5f);
    prefs->Flush();
    if (write(reportFd, &n, sizeof n) != sizeof n) break;
  }
  _exit(0);
}

// Reads reports until the deadline (or the end of the pipe when deadline is null);
// returns the highest count seen.
int ReadReports(int fd, int highest, std::optional<Clock::time_point> deadline) {
  for (;;) {
    int timeoutMs = -1;
    if (deadline) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*deadline - Clock::now()).count();
      if (left <= 0) return highest;
      timeoutMs = static_cast<int>(left);
    }
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, timeoutMs) <= 0) continue;
    int counts[256];
    ssize_t got = read(fd, counts, sizeof counts);
    if (got <= 0) return highest;  // the child is gone and the pipe is drained
    // Writes of one int are atomic on a pipe, so reads come in whole ints.
    for (ssize_t k = 0; k < got / static_cast<ssize_t>(sizeof(int)); ++k) highest = std::max(highest, counts[k]);
  }
}

TEST(PreferencesCrashTest, KillAtAnyMomentKeepsEveryCommittedValue) {
  TempDir dir;
  auto file = dir / "prefs.sqlite";
  {
    auto prefs = Preferences::Open(file);
    prefs->SetInt("Coin", 4321);
    prefs->SetString("CONTROLBY", "TILT");
  }

  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  int kills = std::uniform_int_distribution(5, 8)(rng);
  int committed = 0;  // the highest count any child reported committed
  // More rounds while no child has had a write committed yet: on a loaded machine the
  // first children can be killed before their first commit.
  for (int round = 0; round < 40 && (round < kills || committed == 0); ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      CountUntilKilled(file, fds[1]);
    }
    close(fds[1]);
    auto killAt = Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution(20, 150)(rng));
    committed = ReadReports(fds[0], committed, killAt);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended before the kill";
    committed = ReadReports(fds[0], committed, std::nullopt);
    close(fds[0]);

    testing::internal::CaptureStderr();
    auto prefs = Preferences::Open(file);
    std::string log = testing::internal::GetCapturedStderr();
    SCOPED_TRACE("round " + std::to_string(round) + ", committed " + std::to_string(committed));
    ASSERT_TRUE(prefs->Persistent()) << log;
    EXPECT_EQ(log, "") << "a killed writer never damages the file";
    int counter = prefs->GetInt("Counter");
    EXPECT_GE(counter, committed);
    // The three keys of one count are separate writes; each holds a count at
    // least as recent as the last committed one.
    EXPECT_GE(std::stoi(prefs->GetString("CounterText", "-1")), committed);
    EXPECT_GE(prefs->GetFloat("CounterHalf", -1.0f), committed * 0.5f);
    EXPECT_EQ(prefs->GetInt("Coin"), 4321);
    EXPECT_EQ(prefs->GetString("CONTROLBY"), "TILT");
  }
  EXPECT_GT(committed, 0) << "no child got a write committed before its kill";
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  }
}

// A damaged store is replaced by its salvaged values; a kill at any moment of the
// repair must leave every value for the next start to find.
TEST(PreferencesCrashTest, KillDuringTheRepairOfADamagedStoreLosesNothing) {
  TempDir dir;
  constexpr int kKeys = 300;
  auto valueOf = [](int n) { return std::string(100, char('a' + n % 26)) + std::to_string(n); };
  const auto source = dir / "source.sqlite";
  {
    auto prefs = Preferences::Open(source);
    for (int n = 0; n < kKeys; ++n) prefs->SetString("Key" + std::to_string(n), valueOf(n));
  }
  const std::string damaged = WithWreckedIndex(source);
  const auto folder = dir / "store";
  const auto file = folder / "prefs.sqlite";
  auto fresh = [&] {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    WriteBytes(file, damaged);
  };

  // How long a repair takes here, so the kills fall inside it.
  fresh();
  testing::internal::CaptureStderr();
  auto started = Clock::now();
  Preferences::Open(file);
  const auto repair = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
  testing::internal::GetCapturedStderr();

  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed) + ", a repair takes " + std::to_string(repair.count()) + " us");
  std::mt19937 rng(seed);
  // At least three dozen rounds, and more until enough kills fell inside a repair:
  // how many do depends on the machine's load, not on the store.
  constexpr int kRounds = 36, kKills = kRounds / 4, kMaxRounds = 200;
  int cutShort = 0;
  for (int round = 0; round < kMaxRounds && (round < kRounds || cutShort < kKills); ++round) {
    fresh();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      if (FILE* quiet = freopen("/dev/null", "w", stderr); !quiet) _exit(1);
      char go = 1;
      if (write(fds[1], &go, 1) != 1) _exit(1);
      Preferences::Open(file);
      _exit(0);
    }
    close(fds[1]);
    char go = 0;
    ASSERT_EQ(read(fds[0], &go, 1), 1);  // the repair starts now
    close(fds[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(
        std::uniform_int_distribution<long>(0, repair.count() * 3 / 2)(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    cutShort += WIFSIGNALED(status);

    SCOPED_TRACE("round " + std::to_string(round));
    testing::internal::CaptureStderr();
    auto prefs = Preferences::Open(file);
    std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(prefs->Persistent()) << log;
    ASSERT_EQ(prefs->Snapshot().size(), std::size_t{kKeys}) << log;
    for (int n = 0; n < kKeys; ++n) ASSERT_EQ(prefs->GetString("Key" + std::to_string(n)), valueOf(n)) << n << log;
    prefs.reset();
    // Once repaired, the store stays repaired.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Preferences::Open(file)->Snapshot().size(), std::size_t{kKeys});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
  EXPECT_GE(cutShort, kKills) << "too few kills landed inside a repair";
}

}  // namespace
}  // namespace stuntline
