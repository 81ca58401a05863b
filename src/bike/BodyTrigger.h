#pragma once
// The rider's crash triggers: one on the body and one on the head-top bone.
// The head touching anything crashes the bike without costing a life; the body
// touching the road crashes it and costs one; the body reaching the finish
// ends the ride without a crash.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"

namespace stuntline {

class BodyTrigger : public Behaviour {
 public:
  static Ref<BodyTrigger> Instance;  // the last one created; bombs play the crash sounds through it
  static constexpr const char* kHeadBone = "mixamorig:HeadTop_End_end";

  AssetRef<AudioClip> bonesCrackSound;
  AssetRef<AudioClip> hitSound;
  AssetRef<AudioClip> oohCrowdSound;
  Ref<AudioSource> bonesCrackSC;
  Ref<AudioSource> hitSC;
  Ref<AudioSource> oohCrowdSC;

  /// Play the three crash sounds at once (when sound effects are on).
  void PlaySound();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  bool fisttimecall = false;  // this trigger already reported a road crash
};

}  // namespace stuntline
