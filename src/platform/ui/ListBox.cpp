/*
 * Finds the circular list on the direct parent only, looked up afresh each call.
 */
#include "platform/ui/ListBox.h"

#include "platform/core/Object.h"
#include "platform/ui/CircularList.h"

namespace stuntline {

CircularList* ListBox::list() const {
  Object* parent = object().parent();
  return parent ? parent->GetComponent<CircularList>() : nullptr;
}

}  // namespace stuntline
