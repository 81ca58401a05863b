#pragma once
// Inside the physics module only: what each watched object stands for, by the
// object's address, in one flat table.
//
// A large scene watches an object for each of its still colliders, and its load
// and teardown file and forget each one: a node-based map allocates and frees a
// node for each and chases a pointer on each look-up. Here entries sit side by
// side (open addressing, linear probing, removal by shifting the run back), so
// filing, finding and forgetting touch one or two cache lines and allocate
// nothing until the table grows.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace stuntline {
class Object;
}

namespace stuntline::physics_detail {

struct ColliderState;

class WatchTable {
 public:
  struct Watched {
    int below = 0;                 // colliders at or below the object
    ColliderState* own = nullptr;  // the first of those on it, linked to the others
  };

  /// The object's entry, made empty when it has none.
  Watched& operator[](const Object* object);
  /// The object's entry, or null.
  Watched* Find(const Object* object);
  /// Forget the object's entry, if any.
  void Erase(const Object* object);
  std::size_t size() const { return size_; }

  /// Call f(object, entry) for every entry.
  template <class F>
  void ForEach(F&& f) {
    for (Slot& s : slots_)
      if (s.object) f(s.object, s.watched);
  }

 private:
  struct Slot {
    const Object* object = nullptr;
    Watched watched;
  };
  std::size_t Home(const Object* object) const;
  void Grow();

  std::vector<Slot> slots_;  // a power of two long, at most half full
  std::size_t size_ = 0;
};

}  // namespace stuntline::physics_detail
