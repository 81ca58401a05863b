#pragma once
// On each shop list: at set-up, every item bought earlier reads "Use". The
// bought flags are named by the list and the item's child index.
#include "platform/core/Behaviour.h"

namespace stuntline {

class BikeChange : public Behaviour {
 public:
  void Start() override;
};

}  // namespace stuntline
