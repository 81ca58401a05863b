#include "platform/physics/SlotBlocks.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace stuntline::physics_detail {

namespace {

struct Block {
  std::uintptr_t begin = 0, end = 0;
  std::size_t live = 0;
};

// Bullet frees from whichever thread it runs on; the list is shared.
std::mutex& BlockLock() {
  static std::mutex lock;
  return lock;
}
std::vector<Block>& Blocks() {
  static std::vector<Block> blocks;  // by address
  return blocks;
}
std::atomic<std::size_t> blockCount{0};

// Bullet's default allocation zeroes what it returns; kept so.
void* Allocate(std::size_t size) { return std::calloc(1, size); }

void Free(void* memory) {
  if (memory && blockCount.load(std::memory_order_acquire) > 0) {
    std::lock_guard guard(BlockLock());
    auto& blocks = Blocks();
    const auto at = reinterpret_cast<std::uintptr_t>(memory);
    auto it = std::upper_bound(blocks.begin(), blocks.end(), at,
                               [](std::uintptr_t a, const Block& b) { return a < b.begin; });
    if (it != blocks.begin() && at < std::prev(it)->end) {
      --it;
      if (--it->live == 0) {
        std::free(reinterpret_cast<void*>(it->begin));
        blocks.erase(it);
        blockCount.fetch_sub(1, std::memory_order_release);
      }
      return;
    }
  }
  std::free(memory);
}

void Install() {
  static std::once_flag once;
  std::call_once(once, [] { btAlignedAllocSetCustom(Allocate, Free); });
}

}  // namespace

SlotBlocks::Run SlotBlocks::Take(std::size_t count, std::size_t size) {
  Install();
  if (count == 0) return Run{};
  // Each slot is preceded by the word btAlignedFree reads as the start of the allocation to hand
  // back: here the slot itself, which lies inside its block.
  constexpr std::size_t kHeader = 16;
  Run run;
  run.stride = kHeader + (size + 15) / 16 * 16;
  const std::size_t bytes = count * run.stride;
  char* base = static_cast<char*>(std::aligned_alloc(16, bytes));
  if (!base) return Run{};
  run.first = base + kHeader;
  for (std::size_t i = 0; i < count; ++i) {
    void* slot = run.at(i);
    static_cast<void**>(slot)[-1] = slot;
  }
  std::lock_guard guard(BlockLock());
  auto& blocks = Blocks();
  const Block block{reinterpret_cast<std::uintptr_t>(base), reinterpret_cast<std::uintptr_t>(base + bytes), count};
  blocks.insert(std::upper_bound(blocks.begin(), blocks.end(), block.begin,
                                 [](std::uintptr_t a, const Block& b) { return a < b.begin; }),
                block);
  blockCount.fetch_add(1, std::memory_order_release);
  return run;
}

std::size_t SlotBlocks::liveBlocks() { return blockCount.load(std::memory_order_acquire); }

}  // namespace stuntline::physics_detail
