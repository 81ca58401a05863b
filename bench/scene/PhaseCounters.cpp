#include "PhaseCounters.h"

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace stuntline {
namespace {

int OpenCounter(std::uint32_t type, std::uint64_t config, int& error) {
  perf_event_attr attr{};
  attr.size = sizeof attr;
  attr.type = type;
  attr.config = config;
  // A fault is taken in the kernel on the program's behalf: counted wherever it is served.
  attr.exclude_kernel = type == PERF_TYPE_HARDWARE;
  attr.exclude_hv = 1;
  // Threads started later count into this counter; a read sums the live ones too.
  attr.inherit = 1;
  // Scaled by the time counted when the kernel has to share the counters out.
  attr.read_format = PERF_FORMAT_TOTAL_TIME_ENABLED | PERF_FORMAT_TOTAL_TIME_RUNNING;
  const long fd = syscall(SYS_perf_event_open, &attr, 0, -1, -1, PERF_FLAG_FD_CLOEXEC);
  if (fd < 0) error = errno;
  return static_cast<int>(fd);
}

}  // namespace

PhaseCounters::PhaseCounters() {
  fds_.fill(-1);
  int error = 0;
  fds_[Instructions] = OpenCounter(PERF_TYPE_HARDWARE, PERF_COUNT_HW_INSTRUCTIONS, error);
  fds_[Cycles] = OpenCounter(PERF_TYPE_HARDWARE, PERF_COUNT_HW_CPU_CYCLES, error);
  fds_[CacheMisses] = OpenCounter(PERF_TYPE_HARDWARE, PERF_COUNT_HW_CACHE_MISSES, error);
  int faultError = 0;
  fds_[PageFaults] = OpenCounter(PERF_TYPE_SOFTWARE, PERF_COUNT_SW_PAGE_FAULTS, faultError);
  // Instructions are the point; cycles or cache misses alone are not worth reporting.
  if (fds_[Instructions] < 0) {
    for (int i : {Cycles, CacheMisses}) {
      if (fds_[i] >= 0) close(fds_[i]);
      fds_[i] = -1;
    }
    static bool said = false;
    if (!said) {
      std::fprintf(stderr, "bench: hardware counters refused (%s): phases in CPU time only\n", std::strerror(error));
      said = true;
    }
  }
}

PhaseCounters::~PhaseCounters() {
  for (int fd : fds_)
    if (fd >= 0) close(fd);
}

PhaseCounters::Reading PhaseCounters::Read() const {
  Reading reading;
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  reading.cpuMs = t.tv_sec * 1e3 + t.tv_nsec / 1e6;
  for (int i = 0; i < kEventCount; ++i) {
    std::uint64_t value[3] = {};  // count, time enabled, time running
    if (fds_[i] < 0 || read(fds_[i], value, sizeof value) != static_cast<ssize_t>(sizeof value)) continue;
    reading.events[i] = value[2] ? static_cast<double>(value[0]) * value[1] / value[2] : 0;
  }
  return reading;
}

PhaseCounters::Reading operator-(const PhaseCounters::Reading& later, const PhaseCounters::Reading& earlier) {
  PhaseCounters::Reading phase;
  phase.cpuMs = later.cpuMs - earlier.cpuMs;
  for (int i = 0; i < PhaseCounters::kEventCount; ++i) phase.events[i] = later.events[i] - earlier.events[i];
  return phase;
}

}  // namespace stuntline
