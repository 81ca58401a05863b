#include "platform/core/StopRequest.h"

#include <atomic>

namespace stuntline {

namespace {

// Lock-free, so a signal handler may store to it.
std::atomic<bool> gStop{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

void StopRequest::Raise() noexcept { gStop.store(true, std::memory_order_relaxed); }

bool StopRequest::Raised() noexcept { return gStop.load(std::memory_order_relaxed); }

void StopRequest::Clear() noexcept { gStop.store(false, std::memory_order_relaxed); }

}  // namespace stuntline
