#pragma once
// One entry of a circular list; the list numbers its entries and marks the one
// at the centre. The shop finds its items by this component.
#include "platform/core/Component.h"

namespace stuntline {

class CircularList;

class ListBox : public Component {
 public:
  /// The entry's number in its list (its order among the entries).
  int index() const { return index_; }
  /// True for the entry at the list's centre.
  bool isCentered() const { return centered_; }
  /// The list that holds this entry, or null.
  CircularList* list() const;

 private:
  friend class CircularList;
  int index_ = -1;
  bool centered_ = false;
};

}  // namespace stuntline
