#pragma once
// The bike: turns the rider's intentions into forces and torques, probes the
// ground under both wheels, counts air time and one-wheel time, counts flips
// and bends the engine pitch. Its statics say whether the bike has crashed and
// whether it can still be ridden.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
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

  /// Jump off the ground: one step's worth of an upward force on both wheels.
  void BikeJump();
  /// Engine pitch target from the rear wheel's spin while the throttle is held.
  void SetPitchForEngineSound();
  /// Lean from the device's sideways tilt (tilt control mode).
  void SetTiltInputs();

  /// The body's rotation about z in degrees, [0, 360), 0 level, rising nose up.
  float BodyAngle() const;

 private:
  void InitConfig();
  void SetCollisions();
  void SetControllFlags();
  void SetCrashState();
  void SetFlipParticles();
  void SetSound();
  void StopDirt();
  void ShowAirTimeLabel(bool shown, bool clearText);
  RigidBody* Body(const Ref<Object>& part) const;
};

}  // namespace stuntline
