// Counts of a stretch of the process's work: CPU time and, where the kernel
// lets a process count itself, user-space instructions, cycles and last-level
// cache misses of every thread (threads started after the counters opened, such
// as the scene file's parser, are counted with their parent), and page faults,
// which any kernel counts. The instruction count barely moves when other
// programs load the machine, so it is the steady measure; the cache misses and
// the faults (first touches of fresh memory) tell a memory-bound cost from added
// work.
#pragma once

#include <array>
#include <cstdint>

namespace stuntline {

class PhaseCounters {
 public:
  enum Event { Instructions, Cycles, CacheMisses, PageFaults, kEventCount };

  struct Reading {
    double cpuMs = 0;
    std::array<double, kEventCount> events{};
  };

  /// Open the counters; without them, readings carry CPU time only (said once on stderr)
  PhaseCounters();
  ~PhaseCounters();
  PhaseCounters(const PhaseCounters&) = delete;
  PhaseCounters& operator=(const PhaseCounters&) = delete;

  /// Whether this event is counted; the hardware ones come or go together
  bool Counting(Event event) const { return fds_[event] >= 0; }

  /// The totals so far; a phase is the difference of two readings
  Reading Read() const;

 private:
  std::array<int, kEventCount> fds_;
};

/// What a phase cost: the later reading less the earlier one
PhaseCounters::Reading operator-(const PhaseCounters::Reading& later, const PhaseCounters::Reading& earlier);

}  // namespace stuntline
