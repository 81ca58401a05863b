#include "platform/physics/WatchTable.h"

#include <utility>

namespace stuntline::physics_detail {

std::size_t WatchTable::Home(const Object* object) const {
  // Objects sit in slots of a cache line each, made in a row: the low bits say nothing, and
  // sixteen neighbours keep side by side here too, so a load or a teardown, which go through
  // the objects in the order they were made, reads the table a few entries a line.
  const auto key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(object) >> 6);
  const auto group = static_cast<std::size_t>((key >> 4) * 0x9E3779B97F4A7C15ull >> 32);
  return (16 * group + (key & 15)) & (slots_.size() - 1);
}

WatchTable::Watched* WatchTable::Find(const Object* object) {
  if (slots_.empty()) return nullptr;
  for (std::size_t i = Home(object);; i = (i + 1) & (slots_.size() - 1)) {
    Slot& s = slots_[i];
    if (s.object == object) return &s.watched;
    if (!s.object) return nullptr;
  }
}

WatchTable::Watched& WatchTable::operator[](const Object* object) {
  if (2 * (size_ + 1) > slots_.size()) Grow();
  for (std::size_t i = Home(object);; i = (i + 1) & (slots_.size() - 1)) {
    Slot& s = slots_[i];
    if (s.object == object) return s.watched;
    if (!s.object) {
      s.object = object;
      s.watched = Watched{};
      ++size_;
      return s.watched;
    }
  }
}

void WatchTable::Erase(const Object* object) {
  if (slots_.empty()) return;
  const std::size_t mask = slots_.size() - 1;
  std::size_t hole = Home(object);
  for (;; hole = (hole + 1) & mask) {
    if (!slots_[hole].object) return;
    if (slots_[hole].object == object) break;
  }
  // Later entries of the run move back into the hole when their home lies at or before it.
  for (std::size_t i = (hole + 1) & mask; slots_[i].object; i = (i + 1) & mask) {
    const std::size_t home = Home(slots_[i].object);
    const bool reachable = ((i - home) & mask) >= ((i - hole) & mask);
    if (reachable) {
      slots_[hole] = slots_[i];
      hole = i;
    }
  }
  slots_[hole] = Slot{};
  --size_;
}

void WatchTable::Grow() {
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.empty() ? 64 : 2 * slots_.size()));
  size_ = 0;
  for (const Slot& s : old)
    if (s.object) (*this)[s.object] = s.watched;
}

}  // namespace stuntline::physics_detail
