#pragma once
// Storage for many objects of one type: blocks of slots side by side, handed
// out and taken back through a free list. Things made one after another sit
// next to each other, and giving one back touches only its own slot, so a
// scene's hundred thousand objects are made and let go without a trip through
// the general allocator for each. Freed slots are poisoned under the address
// sanitizer, so a use after free is still caught.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define STUNTLINE_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define STUNTLINE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define STUNTLINE_POISON(p, n) ((void)(p), (void)(n))
#define STUNTLINE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace stuntline {

template <class T>
class SlotPool {
 public:
  SlotPool() = default;
  SlotPool(const SlotPool&) = delete;
  SlotPool& operator=(const SlotPool&) = delete;
  /// Everything made here must have been given back first.
  ~SlotPool() { assert(live_ == 0); }

  /// Room for one T (construct it with placement new, then hand it to Give when done).
  void* Take() {
    if (!free_) AddBlock();
    Slot* s = free_;
    STUNTLINE_UNPOISON(s, sizeof(Slot));
    free_ = s->next;
    ++live_;
    return s->bytes;
  }
  /// Destroy a T made in this pool and keep its slot for the next one.
  void Give(T* t) {
    t->~T();
    auto* s = reinterpret_cast<Slot*>(t);
    s->next = free_;
    free_ = s;
    --live_;
    STUNTLINE_POISON(s, sizeof(Slot));
  }
  /// How many Ts are alive now.
  std::size_t size() const { return live_; }

 private:
  // Each slot starts on a cache line, so a T's first 64 bytes are one line.
  union alignas(64) Slot {
    Slot* next;
    alignas(T) unsigned char bytes[sizeof(T)];
  };
  void AddBlock() {
    // Blocks double up to a few megabytes: small scenes stay small.
    const std::size_t count = std::min<std::size_t>(std::size_t{64} << std::min<std::size_t>(blocks_.size(), 7), 8192);
    blocks_.push_back(std::make_unique<Slot[]>(count));
    Slot* block = blocks_.back().get();
    // Linked in address order, so a burst of Takes walks the block forwards.
    for (std::size_t i = count; i-- > 0;) {
      block[i].next = free_;
      free_ = &block[i];
    }
    for (std::size_t i = 0; i < count; ++i) STUNTLINE_POISON(&block[i], sizeof(Slot));
  }

  std::vector<std::unique_ptr<Slot[]>> blocks_;
  Slot* free_ = nullptr;
  std::size_t live_ = 0;
};

}  // namespace stuntline
