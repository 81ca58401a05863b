#pragma once
// The life of an object or a component, as handles see it. Each life holds a
// numbered slot of one table shared by every engine; the slot's generation
// changes when the life ends, so a handle (a slot number and the generation it
// saw) reads as missing from then on, with no allocation and no reference
// count. Slots are reused by later lives under new generations.
#include <cstdint>

namespace stuntline {

/// What a handle keeps of a life: it reads as ended once that life is over.
class LifeWatch {
 public:
  LifeWatch() = default;
  /// True when the watched life has ended (or nothing was watched).
  bool expired() const;

 private:
  friend class Lifetime;
  LifeWatch(std::uint32_t slot, std::uint32_t generation) : slot_(slot), generation_(generation) {}
  std::uint32_t slot_ = 0;  // 0: nothing
  std::uint32_t generation_ = 0;
};

/// Lifetime token carried by every object and component; handles watch it.
class Lifetime {
 public:
  Lifetime();
  Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new thing with its own life
  Lifetime& operator=(const Lifetime&) { return *this; }
  ~Lifetime() { End(); }
  /// End the life: every handle to the owner now reads as missing.
  void End();
  bool Alive() const { return slot_ != 0; }
  LifeWatch Watch() const { return LifeWatch(slot_, generation_); }

 private:
  std::uint32_t slot_ = 0;  // 0 once ended
  std::uint32_t generation_ = 0;
};

}  // namespace stuntline
