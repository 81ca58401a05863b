/*
 * Finds the star slots and the lock by child position, so reordering an entry's children would mix
 * them up.
 */
#include "menu/LevelStars.h"

namespace stuntline {

void LevelStars::Start() {
  Star1 = Ref<Object>(object().GetChild(1));
  Star2 = Ref<Object>(object().GetChild(2));
  Star3 = Ref<Object>(object().GetChild(3));
  Lock = Ref<Object>(object().GetChild(4));
}

}  // namespace stuntline
