#include "platform/core/Lifetime.h"

#include <array>
#include <atomic>
#include <memory>
#include <new>
#include <thread>
#include <vector>

namespace stuntline {

namespace {

// The generations, in blocks that never move once made, so a handle can read
// its slot on any thread while another thread adds a block. Slot 0 is never
// handed out: it stands for "nothing".
class LifeTable {
 public:
  static constexpr std::uint32_t kBlockBits = 16;
  static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
  static constexpr std::size_t kBlocks = 4096;  // 268 million lives at once

  std::uint32_t Generation(std::uint32_t slot) const {
    const Block* block = blocks_[slot >> kBlockBits].load(std::memory_order_acquire);
    return (*block)[slot & (kBlockSize - 1)].load(std::memory_order_acquire);
  }

  std::uint32_t Take(std::uint32_t& generation) {
    Lock lock(busy_);
    std::uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = next_++;
      const std::size_t b = slot >> kBlockBits;
      if (b >= kBlocks) std::abort();  // far past the scene loader's object cap
      if (!blocks_[b].load(std::memory_order_relaxed)) {
        owned_[b] = std::make_unique<Block>();
        for (auto& g : *owned_[b]) g.store(0, std::memory_order_relaxed);
        blocks_[b].store(owned_[b].get(), std::memory_order_release);
      }
    }
    generation = Generation(slot);
    return slot;
  }

  void Give(std::uint32_t slot, std::uint32_t generation) {
    auto& g = (*blocks_[slot >> kBlockBits].load(std::memory_order_relaxed))[slot & (kBlockSize - 1)];
    g.store(generation + 1, std::memory_order_release);
    Lock lock(busy_);
    // A slot whose generations ran out is retired rather than reused, so an old
    // handle can never see a later life as its own.
    if (generation + 1 != ~std::uint32_t{0}) free_.push_back(slot);
  }

 private:
  using Block = std::array<std::atomic<std::uint32_t>, kBlockSize>;
  // Held for a few instructions, by the main thread nearly always: a flag
  // costs less than a mutex for each of a scene's objects and components.
  class Lock {
   public:
    explicit Lock(std::atomic_flag& busy) : busy_(busy) {
      while (busy_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
    }
    ~Lock() { busy_.clear(std::memory_order_release); }

   private:
    std::atomic_flag& busy_;
  };
  std::atomic_flag busy_;
  std::vector<std::uint32_t> free_;
  std::uint32_t next_ = 1;
  std::array<std::atomic<Block*>, kBlocks> blocks_{};
  std::array<std::unique_ptr<Block>, kBlocks> owned_;
};

LifeTable& Table() {
  // Made once and never destroyed: handles held by static objects may still be
  // read while the program's statics are torn down.
  alignas(LifeTable) static unsigned char storage[sizeof(LifeTable)];
  static LifeTable* table = ::new (storage) LifeTable();
  return *table;
}

}  // namespace

bool LifeWatch::expired() const { return slot_ == 0 || Table().Generation(slot_) != generation_; }

Lifetime::Lifetime() { slot_ = Table().Take(generation_); }

void Lifetime::End() {
  if (!slot_) return;
  Table().Give(slot_, generation_);
  slot_ = 0;
}

}  // namespace stuntline
