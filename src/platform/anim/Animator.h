#pragma once
// Plays the named states of an AnimationController on its object and the
// objects below it, in scaled game time (a time scale of 0 holds the pose), or
// in real time when unscaledTime is set (a hint that pulses on a frozen game).
// One state plays at a time; a state that does not loop holds its last pose.
// A disabled Animator holds its pose: nothing advances until it is enabled
// again, and it then goes on from where it stopped. The default state plays at
// set-up, which waits for the Animator's first enabling, so an Animator
// switched off in the scene starts it when switched on.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationController.h"
#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace stuntline {

struct FieldInfo;

class Animator : public Behaviour {
 public:
  /// The states, from assets/animations/<name>.anim.json ("controller": "CheckpointFlag").
  AssetRef<AnimationController> controller;
  /// Played at set-up when not empty.
  std::string defaultState;
  /// Advance in real frame time, which a time scale of 0 does not stop.
  bool unscaledTime = false;

  /// Play a state from normalizedTime (0 its start, 1 its end) of its length,
  /// restarting it when it is already playing; the pose shows at once. There is
  /// one layer: every layer number plays on it. An unknown state logs a warning
  /// and changes nothing.
  void Play(const std::string& state, int layer = 0, float normalizedTime = 0.0f);
  /// True while the state is the current one and has not reached its end (a looping state never does).
  bool IsPlaying(const std::string& state) const;
  /// Name of the state played last, empty before any.
  std::string currentState() const;
  /// Seconds into the current state.
  float time() const { return time_; }
  /// How far through the current state, 0 to 1 (a looping state wraps).
  float normalizedTime() const;

  /// Advance by dt seconds and pose the targets (Update calls this with the scaled or the real frame time).
  void Advance(float dt);

  void Start() override;
  void Update() override;

 private:
  struct Binding {
    const AnimationTrack* track = nullptr;
    Ref<Object> target;
    Ref<Component> component;
    const FieldInfo* field = nullptr;
  };
  void Bind();
  void Apply();
  void Pose(const Binding& binding, Vec4 value);
  Vec4 Rest(const Binding& binding);

  std::shared_ptr<AnimationController> playing_;  // keeps state_ alive
  const AnimationState* state_ = nullptr;
  float time_ = 0.0f;
  std::vector<Binding> bindings_;
  // Values relative tracks add to, taken the first time each track is bound.
  std::unordered_map<const AnimationTrack*, Vec4> rest_;
  bool warnedMissing_ = false;
};

}  // namespace stuntline
