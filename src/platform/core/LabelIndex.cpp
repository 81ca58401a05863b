#include "platform/core/LabelIndex.h"

#include <functional>

#include "platform/core/Object.h"

namespace stuntline {

// Each label's objects form a list through the objects: `next` runs from the
// oldest to the newest and ends in null, `prev` runs back and wraps from the
// oldest to the newest, so the table keeps only the oldest and still appends
// in one step.

std::uint64_t LabelIndex::Hash(std::string_view label) { return std::hash<std::string_view>{}(label); }

std::string_view LabelIndex::LabelOf(const Object& o) const { return label_ == Label::Name ? o.name_ : o.tag_; }

std::size_t LabelIndex::Lookup(std::string_view label, std::uint64_t hash, const Object* renamed) const {
  if (slots_.empty()) return kNone;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (!s.first) return kNone;
    if (s.hash == hash && (s.first == renamed || LabelOf(*s.first) == label)) return i;
  }
}

void LabelIndex::Insert(std::uint64_t hash, Object& first) {
  if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].first) i = (i + 1) & mask;
  slots_[i] = Slot{hash, &first};
  ++used_;
}

void LabelIndex::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old)
    if (s.first) {
      std::size_t i = s.hash & mask;
      while (slots_[i].first) i = (i + 1) & mask;
      slots_[i] = s;
    }
}

void LabelIndex::Erase(std::size_t hole) {
  // Linear probing without tombstones: later slots of the same run move back
  // into the hole when their home lies at or before it.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t j = (hole + 1) & mask; slots_[j].first; j = (j + 1) & mask) {
    const std::size_t home = slots_[j].hash & mask;
    const bool homeInGap = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
    if (homeInGap) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = Slot{};
  --used_;
}

void LabelIndex::Build(const std::vector<Object*>& objects) {
  Clear();
  built_ = true;
  for (Object* o : objects) Add(*o);
}

void LabelIndex::Clear() {
  built_ = false;
  slots_ = {};
  used_ = 0;
}

void LabelIndex::Add(Object& o) {
  if (!built_) return;
  const std::string_view label = LabelOf(o);
  const std::uint64_t hash = Hash(label);
  auto& link = o.labelLinks_[static_cast<int>(label_)];
  const std::size_t at = Lookup(label, hash);
  if (at == kNone) {
    link = {&o, nullptr};
    Insert(hash, o);
    return;
  }
  Object* first = slots_[at].first;
  auto links = [this](Object* x) -> Object::LabelLinks& { return x->labelLinks_[static_cast<int>(label_)]; };
  Object* last = links(first).prev;
  // A new object goes last; a renamed one takes its place by creation.
  Object* before = last;
  while (before && before->serial_ > o.serial_) before = before == first ? nullptr : links(before).prev;
  if (!before) {
    link = {last, first};
    links(first).prev = &o;
    slots_[at].first = &o;
    return;
  }
  Object* after = links(before).next;
  link = {before, after};
  links(before).next = &o;
  (after ? links(after).prev : links(first).prev) = &o;
}

void LabelIndex::Remove(Object& o, std::string_view filedUnder) {
  if (!built_) return;
  // The object may head its list and already carry its new label.
  const std::size_t at = Lookup(filedUnder, Hash(filedUnder), &o);
  if (at == kNone) return;
  auto links = [this](Object* x) -> Object::LabelLinks& { return x->labelLinks_[static_cast<int>(label_)]; };
  auto& link = links(&o);
  if (!link.prev) return;  // not filed
  Object* first = slots_[at].first;
  if (first == &o) {
    if (!link.next) {
      Erase(at);
    } else {
      links(link.next).prev = link.prev;
      slots_[at].first = link.next;
    }
  } else {
    links(link.prev).next = link.next;
    (link.next ? links(link.next).prev : links(first).prev) = link.prev;
  }
  link = {};
}

Object* LabelIndex::First(std::string_view label) const {
  const std::size_t at = Lookup(label, Hash(label));
  return at == kNone ? nullptr : slots_[at].first;
}

Object* LabelIndex::Next(const Object& o) const { return o.labelLinks_[static_cast<int>(label_)].next; }

}  // namespace stuntline
