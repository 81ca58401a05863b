#pragma once
// The bike: turns the rider's intentions into forces and torques, probes the
// ground under both wheels, counts air time and one-wheel time, counts flips
// and bends the engine pitch. Its statics say whether the bike has crashed and
// whether it can still be ridden.
#include <cstdint>

#include "bike/FlipCounter.h"
#include "bike/GroundProbe.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleSystem.h"

namespace stuntline {

class BikeController : public Behaviour {
 public:
  // Scene references and tuning values.
  Ref<RigidBody> body;
  Ref<Object> frontFork;
  Ref<Object> frontWheel;
  Ref<Object> rearFork;
  Ref<Object> rearWheel;
  float speed = 200;                // drive torque per second on the rear wheel
  float groundedWeightFactor = 20;  // lean torque factor on the ground
  float inAirRotationSpeed = 15;    // lean torque factor in the air, and the self-levelling
  float wheelieStrength = 30;       // lift while leaning back on the ground
  Ref<Object> bodyTrigger;
  Ref<Object> head;
  Ref<ParticleSystem> dirt;
  Ref<ParticleSystem> backflipParticle;
  Ref<ParticleSystem> frontflipParticle;

  // Ride tuning: the bike prefab may give any of these other values; they are read at set-up.
  float driveTorqueLimit = 15;                           // largest drive impulse a step, either way
  float rearWheelSpinLimit = 50;                         // radians a second
  float brakeDeceleration = 95;                          // of the body, while braking at speed on the ground
  Vec3 brakingCenterOfMassShift{2.0f, -0.85f, 0.0f};     // braking weight from the set-up centre of mass, body axes
  float centerOfMassShiftRate = 25;                      // per second, towards the braking weight
  float centerOfMassReturnRate = 2;                      // per second, back once throttle and brake are let go
  float leanMultiplier = 2;                              // what accleX is set to every step
  float leanTorqueScale = 200;                           // lean in the air, and lean forward on the ground
  float wheelieLeanScale = 50;                           // lean back on the ground...
  float wheelieLeanBoost = 2.5f;                         // ...times this
  float wheelieSpeedScale = 100;                         // the wheelie lift grows with speed squared over this
  float wheelieLiftDrop = 0.5f;                          // the lift acts this far below the front axle
  float probeMargin = 0.2f;                              // the ground probes look this far past the tyre
  float selfLevelTorque = 80;                            // times inAirRotationSpeed, nose down, in the air
  float selfLevelFrom = 40;                              // degrees nose up between which it acts
  float selfLevelTo = 180;
  float jumpPermitAngle = 40;                            // degrees from level in the air that set canJump
  float airTimeLabelAfter = 1;                           // seconds before the air-time label shows a number
  Vec3 jumpForce{0.0f, 1000.0f, 0.0f};                   // on each wheel, for one step
  float flipArmFrom = 210;                               // degrees; see FlipCounter
  float flipArmTo = 220;
  float backFlipAbove = 320;
  float frontFlipBelow = 30;
  float tiltDeadZone = 0.2f;                             // of the device's sideways tilt, in g
  float rearWheelMass = 5;                               // while not leaning forward
  float leanForwardRearWheelMass = 1;                    // a light rear wheel lets the bike tip onto its nose
  float pitchRise = 2;                                   // engine pitch target: 1 + this x dt x spin squared / speed
  float pitchFall = 2;                                   // per second, of the target without throttle
  float pitchTargetMin = 0.5f;
  float pitchTargetMax = 1.8f;
  float pitchSettle = 1.2f;                              // per second, of the pitch the engine plays
  float pitchMin = 0.3f;
  float pitchMax = 1.2f;

  // State.
  RaycastHit hit;
  bool onGround = false;
  bool inAir = false;
  bool FrontWheelinAir = false;
  float AirTime = 0;
  float AirTimeFW = 0;
  float pitch = 0;
  bool flip = false;
  bool accelerate = false;
  bool brake = false;
  bool left = false;   // lean back
  bool right = false;  // lean forward
  bool leftORright = false;
  float inputXValue = 0;
  bool canJump = false;
  Vec3 initCenterOfMassPosition{0.0f};
  Vec3 newCenterOfMassPosition{0.0f};
  float accleX = 2;

  static Ref<BikeController> instance;
  static bool crash;           // a crash has been reported
  static bool crashed;         // the crash sequence has run
  static bool isControllable;  // the bike can be ridden
  static bool gameOverBool;    // the game-over routine may start

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  /// Wait three game seconds after a crash, then show the fail panel with its promotion picture.
  Routine GameOver();

  /// Jump off the ground: one step's worth of an upward force on both wheels.
  void BikeJump();
  /// Engine pitch target from the rear wheel's spin while the throttle is held.
  void SetPitchForEngineSound();
  /// Lean from the device's sideways tilt (tilt control mode).
  void SetTiltInputs();

  /// The body's rotation about z in degrees, [0, 360), 0 level, rising nose up.
  float BodyAngle() const;
  /// The rear wheel's mass for a lean: light while leaning forward.
  float RearWheelMassFor(bool leanForward) const { return leanForward ? leanForwardRearWheelMass : rearWheelMass; }
  /// Layers the ground probes see: every one but "Ignore Raycast" and the bike's and rider's own.
  std::uint32_t probeLayers() const { return probeLayers_; }

 private:
  void InitConfig();
  void SetCollisions();
  void SetControllFlags();
  void SetCrashState();
  void ThrowTheRiderOff();
  void SetFlipParticles();
  void SetSound();
  void StopDirt();
  void ShowAirTimeLabel(bool shown, bool clearText);
  void ProbeTheGround(const RigidBody& bodyRb);
  GroundProbe::Finding Probe(PhysicsWorld& physics, const Ref<Object>& wheel, Vec3 down);
  RigidBody* Body(const Ref<Object>& part) const;

  GroundProbe probe_;
  FlipCounter flipCounter_;
  std::uint32_t probeLayers_ = PhysicsWorld::kDefaultRaycastLayers;
};

}  // namespace stuntline
