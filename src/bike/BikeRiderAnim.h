#pragma once
// The rider leans with the player's lean input: every frame each bone of the
// rider closes part of the gap to the matching bone of one of three pose copies.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace stuntline {

class BikeRiderAnim : public Behaviour {
 public:
  int AnimSpeed = 4;
  Ref<Object> NormalPosition;
  Ref<Object> BackSide;  // the lean-forward pose, chosen by BackFlip
  Ref<Object> LeftSide;  // the lean-back pose, chosen by LeftFlip

  static bool BackFlip;  // leaning forward
  static bool LeftFlip;  // leaning back

  void Start() override;
  void Update() override;

  /// Child-index paths of every blended bone, and whether the lean poses blend it too.
  struct BonePath {
    const char* path;
    bool inLeanPoses;
  };
  static const std::vector<BonePath>& BonePaths();

 private:
  struct Bone {
    Object* rider = nullptr;
    Object* normal = nullptr;
    Object* back = nullptr;
    Object* left = nullptr;
    bool inLeanPoses = true;
  };
  void ResolveBones();
  std::vector<Bone> bones_;
  bool resolved_ = false;
};

}  // namespace stuntline
