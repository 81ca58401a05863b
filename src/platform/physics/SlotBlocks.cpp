#include "platform/physics/SlotBlocks.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

namespace stuntline::physics_detail {

namespace {

// At the start of each block; the slots follow.
struct alignas(16) BlockHead {
  std::atomic<std::size_t> live{0};
};

// Before each slot: its block, then the word btAlignedFree hands to the free function, which is
// the slot's address with its lowest bit set. The C library's blocks are at least 8-byte
// aligned, so that bit tells a slot from anything else, without a look-up or a lock. Sixteen
// bytes on every build, so the slots stay 16-byte aligned; where pointers are four bytes (the
// web build) the padding goes first, keeping that word right before the slot.
struct SlotHead {
#if UINTPTR_MAX == 0xFFFFFFFFu
  std::uintptr_t padding[2] = {};
#endif
  BlockHead* block = nullptr;
  std::uintptr_t tagged = 0;
};
static_assert(sizeof(SlotHead) == 16);

std::atomic<std::size_t> liveBlockCount{0};

// Bullet's default allocation zeroes what it returns; kept so.
void* Allocate(std::size_t size) { return std::calloc(1, size); }

void Free(void* memory) {
  const auto address = reinterpret_cast<std::uintptr_t>(memory);
  if (!(address & 1u)) {
    std::free(memory);
    return;
  }
  auto* head = reinterpret_cast<SlotHead*>(address - 1) - 1;
  BlockHead* block = head->block;
  if (block->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    block->~BlockHead();
    std::free(block);
    liveBlockCount.fetch_sub(1, std::memory_order_relaxed);
  }
}

void Install() {
  static std::once_flag once;
  std::call_once(once, [] { btAlignedAllocSetCustom(Allocate, Free); });
}

}  // namespace

SlotBlocks::Run SlotBlocks::Take(std::size_t count, std::size_t size) {
  Install();
  if (count == 0) return Run{};
  Run run;
  run.stride = sizeof(SlotHead) + (size + 15) / 16 * 16;
  const std::size_t bytes = sizeof(BlockHead) + count * run.stride;
  void* memory = std::aligned_alloc(16, bytes);
  if (!memory) return Run{};
  auto* block = new (memory) BlockHead();
  block->live.store(count, std::memory_order_relaxed);
  run.first = static_cast<char*>(memory) + sizeof(BlockHead) + sizeof(SlotHead);
  for (std::size_t i = 0; i < count; ++i) {
    char* slot = static_cast<char*>(run.at(i));
    auto* head = reinterpret_cast<SlotHead*>(slot) - 1;
    head->block = block;
    head->tagged = reinterpret_cast<std::uintptr_t>(slot) | 1u;
  }
  liveBlockCount.fetch_add(1, std::memory_order_relaxed);
  return run;
}

std::size_t SlotBlocks::liveBlocks() { return liveBlockCount.load(std::memory_order_relaxed); }

}  // namespace stuntline::physics_detail
