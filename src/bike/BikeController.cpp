/*
 * Drives the bike in two beats. FixedUpdate turns the input flags into wheel torque, braking and
 * lean, then casts a ray under each wheel; Update uses the flags those rays leave behind to count
 * air time, level the bike, shift its centre of mass and bend the engine pitch. A crash arrives
 * through the static crash flag: SetCrashState throws the rider off in one frame and starts the
 * game over in a later one. InitConfig has to run first, since it builds the probes, the flip
 * counter and the probe layer mask from the tuning values.
 */
#include "bike/BikeController.h"

#include <algorithm>

#include "bike/BikeRiderAnim.h"
#include "bike/Ragdoll.h"
#include "bike/BodyTrigger.h"
#include "bike/SmoothFollow.h"
#include "bike/SoundManger.h"
#include "level/CanvasManager.h"
#include "level/PlayerLife.h"
#include "platform/audio/AudioSource.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Preferences.h"
#include "services/ReadJson.h"
#include "state/GameText.h"
#include "state/PrefKeys.h"

namespace stuntline {

// Shared with classes that hold no reference to the bike: BodyTrigger raises crash on a hit and
// clears isControllable at the finish, and SetCrashState acts on crash in the next Update. Being
// static, the flags outlive a bike, so InitConfig puts crash, crashed and isControllable back;
// gameOverBool it leaves as it stands.
Ref<BikeController> BikeController::instance;
bool BikeController::crash = false;
bool BikeController::crashed = false;
bool BikeController::isControllable = true;
bool BikeController::gameOverBool = true;

// Null both for an unset part and for one without a RigidBody, so callers test the result before
// use.
RigidBody* BikeController::Body(const Ref<Object>& part) const {
  return part ? part->GetComponent<RigidBody>() : nullptr;
}

// Without a body the bike reads as level, which also makes ThrowTheRiderOff choose the forward
// throw.
float BikeController::BodyAngle() const {
  return body ? AngleAboutZ(body->object().rotation()) : 0.0f;
}

// BikePos::Start reads this reference, so it has to be set before the Start calls.
void BikeController::Awake() { instance = Ref<BikeController>(this); }

void BikeController::Start() { InitConfig(); }

void BikeController::InitConfig() {
  if (Input* input = engine().Service<Input>()) input->SetMultiTouchEnabled(true);
  crash = false;
  crashed = false;
  isControllable = true;
  SetCollisions();
  if (SoundManger* sound = SoundManger::instance.Get()) sound->EngineSound();
  if (RigidBody* rear = Body(rearWheel)) rear->SetMaxAngularVelocity(rearWheelSpinLimit);
  if (body) {
    // Both positions are taken once, before braking moves the weight; Update slides the live
    // centre of mass between them.
    initCenterOfMassPosition = body->centerOfMass();
    newCenterOfMassPosition = initCenterOfMassPosition + brakingCenterOfMassShift;
  }
  // The margin and the flip angles are copied here, so changing them later has no effect until
  // InitConfig runs again. Most other tuning values are read at each use.
  probe_ = GroundProbe(probeMargin);
  flipCounter_ = FlipCounter({flipArmFrom, flipArmTo, backFlipAbove, frontFlipBelow});
  // The probes look for the world under the wheels, never at the bike's own parts or its rider.
  probeLayers_ = PhysicsWorld::kDefaultRaycastLayers;
  // Clears one bit per layer, for example bit 8 for layer 8. A layer name the project lacks leaves
  // the mask as it was.
  for (const char* own : {"Motorcycle", "Ragdoll"})
    if (const auto layer = engine().settings().LayerFromName(own)) probeLayers_ &= ~(1u << *layer);
}

// Keeps the bike's overlapping parts from pushing each other apart: the wheels ignore the body,
// and the Motorcycle layer ignores itself and the seated rider's Ragdoll layer. ThrowTheRiderOff
// lifts the last of these.
void BikeController::SetCollisions() {
  PhysicsWorld* physics = engine().Service<PhysicsWorld>();
  if (!physics) return;
  Collider* bodyCollider = body ? body->object().GetComponent<Collider>() : nullptr;
  for (const Ref<Object>* wheel : {&frontWheel, &rearWheel}) {
    Collider* wheelCollider = *wheel ? (*wheel)->GetComponent<Collider>() : nullptr;
    if (wheelCollider && bodyCollider) physics->IgnoreCollision(*wheelCollider, *bodyCollider);
  }
  const auto& settings = engine().settings();
  const auto motorcycle = settings.LayerFromName("Motorcycle");
  const auto ragdoll = settings.LayerFromName("Ragdoll");
  if (motorcycle && ragdoll) physics->IgnoreLayerCollision(*motorcycle, *ragdoll);
  if (motorcycle) physics->IgnoreLayerCollision(*motorcycle, *motorcycle);
}

void BikeController::StopDirt() {
  if (ParticleSystem* d = dirt.Get()) d->Stop();
}

// The label's active state doubles as the air-time switch: Update adds to AirTime only while the
// label is active, so hiding it also stops the count.
void BikeController::ShowAirTimeLabel(bool shown, bool clearText) {
  CanvasManager* canvas = CanvasManager::Instance.Get();
  Text* label = canvas ? canvas->AirtimeText.Get() : nullptr;
  if (!label) return;
  label->object().SetActive(shown);
  if (clearText) label->SetText("");
}

void BikeController::FixedUpdate() {
  const float dt = engine().time().deltaTime();
  accleX = leanMultiplier;
  // Once control is lost the probes stop too, so onGround, inAir and FrontWheelinAir keep the
  // values of the last ridden step.
  if (!isControllable) {
    StopDirt();
    return;
  }
  RigidBody* rear = Body(rearWheel);
  RigidBody* front = Body(frontWheel);
  RigidBody* b = body.Get();
  if (!rear || !front || !b) return;

  if (accelerate || brake) {
    rear->SetFreezeRotation(false);
    // Throttle wins when both flags are set. With speed 200 and a step of 0.02 s the impulse is
    // -4, inside the limit of 15.
    if (accelerate) {
      // Negative torque about z rolls the wheel forward (+x).
      const float torque = Clamp(-(speed * dt), -driveTorqueLimit, driveTorqueLimit);
      rear->AddTorque(Vec3(0, 0, torque), ForceMode::Impulse);
    } else {
      // Only the forward part is stopped; y and z are kept so that the wheels can still fall and
      // follow bumps.
      Vec3 v = rear->velocity();
      rear->SetVelocity(Vec3(0, v.y, v.z));
      v = front->velocity();
      front->SetVelocity(Vec3(0, v.y, v.z));
      // The brake holds the wheels still as well: a rear wheel left spinning from the
      // throttle would drive the bike off again the moment the brake is let go.
      rear->SetAngularVelocity(Vec3(0));
      front->SetAngularVelocity(Vec3(0));
      if (b->velocity().x > 0 && !inAir) {
        // Braking at speed ends the step here: no lean, no probes this step.
        // No harder than brings the body to rest within this step: a brake stops the
        // bike, it never throws it backwards.
        const float deceleration = std::min(brakeDeceleration, b->velocity().x / dt);
        // With a step of 0.02 s, a body at 1 unit a second gets 50 instead of 95, which takes off
        // exactly that 1 unit. The ground flags stay as the previous step left them.
        b->AddForce(Vec3(-deceleration, 0, 0), ForceMode::Acceleration);
        return;
      }
    }
    if (ParticleSystem* d = dirt.Get()) {
      if (onGround) {
        // Started only when idle, as this runs every step the throttle is held.
        if (!d->isPlaying()) d->Play();
        d->object().SetPosition(rearWheel->position());
      } else {
        d->Stop();
      }
    }
  } else {
    StopDirt();
  }
  rear->SetFreezeRotation(false);

  // Lean: leaning back wins over leaning forward.
  const float x = inputXValue;
  if (left && inAir) {
    // Leaning back goes with a negative x, so the torque comes out positive, nose up: x = -1, a
    // 0.02 s step and the default tuning give 0.02 * (15 * -1 * -200) * 2 = 120. The forward lean
    // below uses the same formula with a positive x and so turns the nose down.
    b->AddTorque(Vec3(0, 0, dt * (inAirRotationSpeed * x * -leanTorqueScale) * accleX));
  } else if (left) {
    b->AddTorque(Vec3(0, 0, dt * (groundedWeightFactor * x * -wheelieLeanScale) * accleX * wheelieLeanBoost));
    // The wheelie: lift at a point under the front wheel, growing with speed squared.
    const Vec3 up = b->object().up();
    const Vec3 v = b->velocity();
    const Vec3 fw = frontWheel->position();
    const Vec3 at(fw.x, fw.y - wheelieLiftDrop, b->object().position().z);
    // At 10 units a second the default lift is 30 * 100 / 100 = 30; at 20 it is already 120.
    b->AddForceAtPosition(up * wheelieStrength * glm::dot(v, v) / wheelieSpeedScale, at);
  } else if (right) {
    const float k = inAir ? inAirRotationSpeed : groundedWeightFactor;
    b->AddTorque(Vec3(0, 0, dt * (k * x * -leanTorqueScale) * accleX));
  }

  ProbeTheGround(*b);
}

GroundProbe::Finding BikeController::Probe(PhysicsWorld& physics, const Ref<Object>& wheel, Vec3 down) {
  const Collider* tyre = wheel->GetComponent<Collider>();
  const float length = probe_.Length(tyre ? tyre->bounds().extents.y : 0.0f);
  const auto h = physics.Raycast(wheel->position(), down, length, probeLayers_);
  if (!h) return GroundProbe::Finding::Nothing;
  // Written only on a hit, and the front wheel is probed second, so after a step with both wheels
  // down this holds the front wheel's contact.
  hit = *h;
  return h->collider && h->collider->object().tag() == "Ground" ? GroundProbe::Finding::Ground
                                                               : GroundProbe::Finding::OtherCollider;
}

void BikeController::ProbeTheGround(const RigidBody& bodyRb) {
  PhysicsWorld* physics = engine().Service<PhysicsWorld>();
  if (!physics) return;
  Preferences* prefs = engine().Service<Preferences>();
  // The rays follow the bike's own down, not the world's: on a slope they still point at the
  // surface, and upside down they point at the sky.
  const Vec3 down = -bodyRb.object().up();
  const GroundProbe::Finding rear = Probe(*physics, rearWheel, down);
  const GroundProbe::Finding front = Probe(*physics, frontWheel, down);
  const GroundProbe::State state = GroundProbe::Read(rear, front);
  onGround = state.onGround;
  inAir = state.inAir;
  FrontWheelinAir = state.frontWheelInAir;

  // Any collider under the rear wheel ends the air time; the best is only ever raised.
  if (GroundProbe::Touches(rear)) {
    ShowAirTimeLabel(false, false);
    if (prefs && prefs->GetFloat(PrefKeys::kBestAirTime, 0.0f) < AirTime) prefs->SetFloat(PrefKeys::kBestAirTime, AirTime);
    AirTime = 0;
  } else {
    ShowAirTimeLabel(true, true);
  }
  // One-wheel time, kept in whole seconds.
  if (GroundProbe::Touches(front)) {
    // Comparing seconds with whole seconds can rewrite the same best: with 3 stored, 3.7 stores 3
    // again and 4.6 stores 4.
    if (prefs && AirTimeFW > static_cast<float>(prefs->GetInt(PrefKeys::kOneWheelDriveTime, 0)))
      prefs->SetInt(PrefKeys::kOneWheelDriveTime, static_cast<int>(AirTimeFW));
    AirTimeFW = 0;
  }
}

void BikeController::Update() {
  const float dt = engine().time().deltaTime();
  const Preferences* prefs = engine().Service<Preferences>();
  // Button control is the default when nothing is stored; without a preferences service the tilt
  // is used.
  if (!prefs || prefs->GetString(PrefKeys::kControlBy, PrefKeys::kButton) != PrefKeys::kButton) SetTiltInputs();

  if (isControllable) {
    if (FrontWheelinAir) AirTimeFW += dt;
    CanvasManager* canvas = CanvasManager::Instance.Get();
    Text* label = canvas ? canvas->AirtimeText.Get() : nullptr;
    // ProbeTheGround blanks the text on every airborne step, so the number has to be written again
    // each frame.
    if (label && label->object().activeSelf()) {
      AirTime += dt;
      if (AirTime > airTimeLabelAfter) label->SetText(GameText::Get("airTime", {std::to_string(RoundHalfAwayFromZero(AirTime))}));
    }
  }
  // Goes before SetSound, which lowers and plays the pitch that is set in here.
  SetControllFlags();
  SetFlipParticles();
  SetSound();

  RigidBody* b = body.Get();
  if (!b) return;
  const float z = BodyAngle();
  // Self-levelling: a nose-up bike in the air turns back towards level while no lean is held.
  if (!leftORright && inAir && z > selfLevelFrom && z < selfLevelTo)
    b->AddTorque(Vec3(0, 0, inAirRotationSpeed * -selfLevelTorque * dt));

  // Centre of mass, and the jump permit.
  if (inAir) {
    // The permit outlives the landing until the first grounded frame without throttle or brake;
    // that frame clears it below.
    if (z > jumpPermitAngle) canJump = true;
  } else if (accelerate) {
  } else if (brake) {
    RigidBody* rear = Body(rearWheel);
    if (rear && rear->velocity().x > 0 && !leftORright) {
      const Vec3 com = b->centerOfMass();
      b->SetCenterOfMass(com + (newCenterOfMassPosition - com) * Smoothing(centerOfMassShiftRate, dt));
    }
  } else {
    // The first coasting frame after a permit only clears it; the weight starts moving back on the
    // next one.
    if (!canJump) {
      const Vec3 com = b->centerOfMass();
      b->SetCenterOfMass(com + (initCenterOfMassPosition - com) * Smoothing(centerOfMassReturnRate, dt));
    }
    canJump = false;
  }
}

void BikeController::SetTiltInputs() {
  const Input* input = engine().Service<Input>();
  const float x = input ? input->acceleration().x : 0.0f;
  // The dead zone gates only the lean flags; past it the torque follows the tilt.
  leftORright = x >= tiltDeadZone || x <= -tiltDeadZone;
  // Strictly past the zone, unlike leftORright: a tilt of exactly 0.2 sets neither side but
  // already switches self-levelling off.
  right = x > tiltDeadZone;
  if (RigidBody* rear = Body(rearWheel)) rear->SetMass(RearWheelMassFor(right));
  BikeRiderAnim::BackFlip = right;
  left = x < -tiltDeadZone;
  BikeRiderAnim::LeftFlip = left;
  inputXValue = x;
}

void BikeController::SetControllFlags() {
  if (isControllable) SetPitchForEngineSound();
  SetCrashState();
}

void BikeController::SetCrashState() {
  // The two branches cannot run in the same frame: the throw sets crashed, and a later Update
  // takes the second branch, once, because gameOverBool is then cleared.
  if (crash && !crashed) {
    ThrowTheRiderOff();
  } else if (crash && crashed && gameOverBool && !engine().scenes().loading()) {
    // (A course being left, through Home or a restart, starts no game over of its own.)
    // The frame after the crash: raise the camera once and start the game over.
    const float dt = engine().time().deltaTime();
    SmoothFollow::height += (3.5f - SmoothFollow::height) * Clamp(dt, 0.0f, 1.0f);
    if (PlayerLife* lives = PlayerLife::Instance.Get()) lives->Life();
    StartCoroutine(GameOver());
    gameOverBool = false;
  }
}

void BikeController::ThrowTheRiderOff() {
  if (PhysicsWorld* physics = engine().Service<PhysicsWorld>()) {
    const auto& settings = engine().settings();
    const auto motorcycle = settings.LayerFromName("Motorcycle");
    const auto ragdoll = settings.LayerFromName("Ragdoll");
    // From here the loose rider and the bike collide with each other, while the bike's own parts
    // still do not.
    if (motorcycle && ragdoll) physics->IgnoreLayerCollision(*motorcycle, *ragdoll, false);
    if (motorcycle) physics->IgnoreLayerCollision(*motorcycle, *motorcycle, true);
  }
  StopDirt();
  RigidBody* bodyRb = body.Get();
  if (bodyRb)
    if (AudioSource* engineSound = bodyRb->object().GetComponent<AudioSource>()) engineSound->volume = 1;
  // These children are found by position, so reordering the prefab's hierarchy would switch the
  // wrong objects.
  if (Object* bikeBody = object().GetChild(2)) {
    if (Object* wrecked = bikeBody->GetChild(4)) wrecked->SetActive(true);
    if (Object* riding = bikeBody->GetChild(3)) riding->SetActive(false);
  }
  Random& random = engine().random();
  if (bodyRb) {
    bodyRb->SetFreezeRotation(false);
    const float a = static_cast<float>(random.Range(50, 66));
    const float b = static_cast<float>(random.Range(52, 66));
    const float c = static_cast<float>(random.Range(52, 66));
    bodyRb->AddForce(Vec3(a, b, c));
  }
  // Riding constraints would otherwise still hold the parts while they tumble.
  for (RigidBody* part : {bodyRb, Body(frontFork), Body(frontWheel), Body(rearFork), Body(rearWheel)})
    if (part) part->SetConstraints(RigidBodyConstraints::None);
  Object* rider = head.Get();
  if (rider) {
    // Left enabled, the pose would go on writing the bones' positions every frame against the
    // physics.
    if (BikeRiderAnim* pose = rider->GetComponent<BikeRiderAnim>()) pose->SetEnabled(false);
    // Without the pose holding it the rider goes limp, before the throw reaches it.
    if (Ragdoll* limp = rider->GetComponent<Ragdoll>()) limp->Release();
  }
  // Thrown forwards and up off a bike turned less than 200 degrees, backwards and down past it.
  const bool forwards = BodyAngle() < 200;
  if (bodyRb) bodyRb->AddForce(Vec3(forwards ? 50.0f : -50.0f, 0, 0), ForceMode::VelocityChange);
  if (rider) {
    Vec3 throwForce;
    if (forwards) {
      throwForce.x = random.Range(-500.0f, -200.0f);
      throwForce.y = random.Range(1000.0f, 2000.0f);
      throwForce.z = random.Range(-200.0f, -100.0f);
    } else {
      throwForce.x = random.Range(200.0f, 500.0f);
      throwForce.y = random.Range(-2000.0f, -1000.0f);
      throwForce.z = random.Range(100.0f, 200.0f);
    }
    if (RigidBody* riderRb = rider->GetComponent<RigidBody>()) riderRb->AddForce(throwForce);
    rider->SetTag("DeadMan");
    // Detached so that the rider flies on its own instead of being carried along with the bike.
    rider->SetParent(nullptr);
  }
  if (Object* camera = engine().Find("Main Camera"))
    if (SmoothFollow* follow = camera->GetComponent<SmoothFollow>()) follow->target = Ref<Object>(rider);
  if (bodyTrigger) {
    if (BoxCollider* box = bodyTrigger->GetComponent<BoxCollider>()) box->SetEnabled(false);
    if (BodyTrigger* trigger = bodyTrigger->GetComponent<BodyTrigger>()) trigger->PlaySound();
  }
  engine().time().timeScale = 0.5f;
  crashed = true;
  // Stops the drive, lean and probes in FixedUpdate, and the pitch target in Update.
  isControllable = false;
}

Routine BikeController::GameOver() {
  // At the half speed set by the crash, three game seconds last six real ones.
  co_await WaitForSeconds(3);
  CanvasManager* canvas = CanvasManager::Instance.Get();
  if (ReadJson* feed = ReadJson::Instance.Get()) feed->ShowOfflineAds(canvas ? canvas->OveradImage.Get() : nullptr);
  if (canvas && canvas->GameOverPanel) canvas->GameOverPanel->SetActive(true);
}

void BikeController::SetFlipParticles() {
  Preferences* prefs = engine().Service<Preferences>();
  // The total is raised even when the burst or the label is absent. Playing the animation from
  // time 0 restarts it for a flip that follows closely.
  auto announce = [&](ParticleSystem* burst, const std::string& text, const char* counter) {
    if (burst) burst->Emit(1);
    if (CanvasManager* canvas = CanvasManager::Instance.Get())
      if (Text* label = canvas->flipLabel.Get()) {
        if (Animator* anim = label->object().GetComponent<Animator>()) anim->Play("FlipTextAmin", 0, 0.0f);
        label->SetText(text);
      }
    if (prefs) prefs->SetInt(counter, prefs->GetInt(counter, 0) + 1);
  };
  switch (flipCounter_.Look(BodyAngle(), crash, flip)) {
    case Flip::Back: announce(backflipParticle.Get(), GameText::Get("backFlip"), PrefKeys::kTotalBackFlip); break;
    case Flip::Front: announce(frontflipParticle.Get(), GameText::Get("frontFlip"), PrefKeys::kTotalFrontFlip); break;
    case Flip::None: break;
  }
}

void BikeController::SetPitchForEngineSound() {
  const float dt = engine().time().deltaTime();
  float target;
  if (accelerate) {
    RigidBody* rear = Body(rearWheel);
    const Vec3 w = rear ? rear->angularVelocity() : Vec3(0.0f);
    // At the spin limit of 50 and a frame of 0.02 s the target is 1 + 2 * 0.02 * 2500 / 200 = 1.5.
    // The drive speed is the divisor, so it must not be zero, and raising it flattens the rise.
    target = 1 + pitchRise * dt * glm::dot(w, w) / speed;
  } else {
    target = pitch - pitchFall * dt;
  }
  pitch = Clamp(target, pitchTargetMin, pitchTargetMax);
}

void BikeController::SetSound() {
  const float dt = engine().time().deltaTime();
  // Works on the same field as the target, with tighter limits: a target of 1.5 drops to 1.476 and
  // plays at 1.2. Off the throttle the target stops at 0.5, so with 0.02 s frames the engine idles
  // at 0.476; once control is lost nothing lifts it and it sinks to 0.3.
  pitch = Clamp(pitch - pitchSettle * dt, pitchMin, pitchMax);
  if (SoundManger* sound = SoundManger::instance.Get())
    if (AudioSource* engineSound = sound->engineSound.Get()) engineSound->pitch = pitch;
}

// Relies on inAir from the latest probe. For a free wheel of mass 5 and a step of 0.02 s, the
// force adds 1000 * 0.02 / 5 = 4 units a second upwards.
void BikeController::BikeJump() {
  if (inAir) return;
  // A continuous force added once: one physics step's worth of it.
  if (RigidBody* rear = Body(rearWheel)) rear->AddForce(jumpForce);
  if (RigidBody* front = Body(frontWheel)) front->AddForce(jumpForce);
}

}  // namespace stuntline
