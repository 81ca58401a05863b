#pragma once
// Inside the physics module only: many same-sized Bullet allocations made at
// once, in one block, that Bullet still frees one at a time with btAlignedFree.
//
// A large scene's broadphase trees are built in one go: a node each, one malloc
// each, scattered over the heap, and a free each at teardown. Here a build takes
// its nodes from one block. Bullet's allocator is pointed (once, for the whole
// process) at functions that recognise a slot of a block by a tag next to it:
// freeing one only counts the block down, and the last slot freed frees the block.
// Everything else goes to the C library as before, zeroed as Bullet's own
// allocator does.
#include <cstddef>

namespace stuntline::physics_detail {

class SlotBlocks {
 public:
  /// count slots of at least size bytes each, 16-byte aligned, each one freeable with btAlignedFree.
  struct Run {
    char* first = nullptr;
    std::size_t stride = 0;
    void* at(std::size_t i) const { return first + i * stride; }
  };
  static Run Take(std::size_t count, std::size_t size);
  /// Blocks with a slot still in use.
  static std::size_t liveBlocks();
};

}  // namespace stuntline::physics_detail
