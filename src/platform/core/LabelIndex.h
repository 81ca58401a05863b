#pragma once
// The objects under each name, or under each tag, in creation order. One flat
// open-addressing table maps a label's hash to the first object that carries
// it; the objects of one label are chained through links kept in the objects
// themselves, so filing an object allocates nothing and a look-up reads the
// table slot and then the objects. The label text is the object's own name or
// tag, never copied.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace stuntline {

class Object;

class LabelIndex {
 public:
  enum class Label { Name, Tag };
  explicit LabelIndex(Label label) : label_(label) {}

  /// True once filled; until then every change is ignored (the index is built on demand).
  bool built() const { return built_; }
  /// File every object, given in creation order.
  void Build(const std::vector<Object*>& objects);
  /// Forget everything and stop following changes until the next Build.
  void Clear();
  /// File an object under its label now, in its place by creation order.
  void Add(Object& object);
  /// Take an object out from under the label it was filed with.
  void Remove(Object& object, std::string_view filedUnder);
  /// The oldest object under the label, or null.
  Object* First(std::string_view label) const;
  /// The next object under the same label, or null after the newest.
  Object* Next(const Object& object) const;
  /// The label an object is filed under now.
  std::string_view LabelOf(const Object& object) const;

 private:
  struct Slot {
    std::uint64_t hash = 0;
    Object* first = nullptr;  // null: the slot is free
  };
  static std::uint64_t Hash(std::string_view label);
  /// The slot of a label (or the one headed by renamed), kNone when absent.
  std::size_t Lookup(std::string_view label, std::uint64_t hash, const Object* renamed = nullptr) const;
  void Insert(std::uint64_t hash, Object& first);
  void Erase(std::size_t slot);
  void Grow();

  static constexpr std::size_t kNone = ~std::size_t{0};
  Label label_;
  bool built_ = false;
  std::vector<Slot> slots_;  // a power of two long, at most 3/4 full
  std::size_t used_ = 0;
};

}  // namespace stuntline
