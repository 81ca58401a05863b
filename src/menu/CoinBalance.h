#pragma once
// A second coin label for the shop's showrooms, where the home panel with the
// menu's own label is hidden: the balance as the home panel shows it, kept up
// to date every frame.
#include "platform/core/Behaviour.h"

namespace stuntline {

class CoinBalance : public Behaviour {
 public:
  void OnEnable() override;
  void Update() override;

 private:
  void Show();
  int shown_ = -1;
};

}  // namespace stuntline
