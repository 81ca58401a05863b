#pragma once
// The two ground probes under the wheels, as rules: how far each ray looks and
// what its findings mean. The rear probe says whether the bike is on the ground
// (a collider tagged "Ground") or in the air (nothing at all); any other
// collider is neither, but still ends the air time. The front probe says only
// whether the front wheel is in the air.

namespace stuntline {

class GroundProbe {
 public:
  /// What one ray found under its wheel.
  enum class Finding { Nothing, Ground, OtherCollider };

  /// The bike's ground flags after one look under both wheels.
  struct State {
    bool onGround = false;
    bool inAir = false;
    bool frontWheelInAir = false;
  };

  GroundProbe() = default;
  /// margin: how far past the wheel's lowest point a ray looks, in world units.
  explicit GroundProbe(float margin) : margin_(margin) {}

  /// Ray length under a wheel whose collider reaches halfHeight below its centre.
  float Length(float wheelHalfHeight) const { return wheelHalfHeight + margin_; }

  /// The flags the two findings give.
  static State Read(Finding rear, Finding front);
  /// Whether a finding ends the time a wheel has spent off the ground (any collider does).
  static bool Touches(Finding f) { return f != Finding::Nothing; }

 private:
  float margin_ = 0.2f;
};

}  // namespace stuntline
