#include "bike/BikeController.h"

#include "bike/BikeRiderAnim.h"
#include "bike/SoundManger.h"
#include "level/CanvasManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Preferences.h"
#include "state/PrefKeys.h"

namespace stuntline {

Ref<BikeController> BikeController::instance;
bool BikeController::crash = false;
bool BikeController::crashed = false;
bool BikeController::isControllable = true;
bool BikeController::gameOverBool = true;

RigidBody* BikeController::Body(const Ref<Object>& part) const {
  return part ? part->GetComponent<RigidBody>() : nullptr;
}

float BikeController::BodyAngle() const {
  return body ? AngleAboutZ(body->object().rotation()) : 0.0f;
}

void BikeController::Awake() { instance = Ref<BikeController>(this); }

void BikeController::Start() { InitConfig(); }

void BikeController::InitConfig() {
  if (Input* input = engine().Service<Input>()) input->SetMultiTouchEnabled(true);
  crash = false;
  crashed = false;
  isControllable = true;
  SetCollisions();
  if (SoundManger* sound = SoundManger::instance.Get()) sound->EngineSound();
  if (RigidBody* rear = Body(rearWheel)) rear->SetMaxAngularVelocity(50);
  if (body) {
    initCenterOfMassPosition = body->centerOfMass();
    // The braking weight sits 2 units forward and 0.85 down.
    newCenterOfMassPosition = initCenterOfMassPosition + Vec3(2.0f, -0.85f, 0.0f);
  }
}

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

void BikeController::ShowAirTimeLabel(bool shown, bool clearText) {
  CanvasManager* canvas = CanvasManager::Instance.Get();
  Text* label = canvas ? canvas->AirtimeText.Get() : nullptr;
  if (!label) return;
  label->object().SetActive(shown);
  if (clearText) label->SetText("");
}

void BikeController::FixedUpdate() {
  const float dt = engine().time().deltaTime();
  accleX = 2;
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
    if (accelerate) {
      // Negative torque about z rolls the wheel forward (+x).
      const float torque = Clamp(-(speed * dt), -15.0f, 15.0f);
      rear->AddTorque(Vec3(0, 0, torque), ForceMode::Impulse);
    } else {
      Vec3 v = rear->velocity();
      rear->SetVelocity(Vec3(0, v.y, v.z));
      v = front->velocity();
      front->SetVelocity(Vec3(0, v.y, v.z));
      if (b->velocity().x > 0 && !inAir) {
        // Braking at speed ends the step here: no lean, no probes this step.
        b->AddForce(Vec3(-95, 0, 0), ForceMode::Acceleration);
        return;
      }
    }
    if (ParticleSystem* d = dirt.Get()) {
      if (onGround) {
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
    b->AddTorque(Vec3(0, 0, dt * (inAirRotationSpeed * x * -200.0f) * accleX));
  } else if (left) {
    b->AddTorque(Vec3(0, 0, dt * (groundedWeightFactor * x * -50.0f) * accleX * 2.5f));
    // The wheelie: lift at a point under the front wheel, growing with speed squared.
    const Vec3 up = b->object().up();
    const Vec3 v = b->velocity();
    const Vec3 fw = frontWheel->position();
    const Vec3 at(fw.x, fw.y - 0.5f, b->object().position().z);
    b->AddForceAtPosition(up * wheelieStrength * glm::dot(v, v) / 100.0f, at);
  } else if (right) {
    const float k = inAir ? inAirRotationSpeed : groundedWeightFactor;
    b->AddTorque(Vec3(0, 0, dt * (k * x * -200.0f) * accleX));
  }

  PhysicsWorld* physics = engine().Service<PhysicsWorld>();
  Preferences* prefs = engine().Service<Preferences>();
  if (!physics) return;
  const Vec3 down = -b->object().up();
  auto probeLength = [](const Ref<Object>& wheel) {
    const Collider* c = wheel->GetComponent<Collider>();
    return (c ? c->bounds().extents.y : 0.0f) + 0.2f;
  };

  // Rear probe: any collider ends the air time; only "Ground" counts as ground.
  if (auto h = physics->Raycast(rearWheel->position(), down, probeLength(rearWheel))) {
    hit = *h;
    onGround = h->collider && h->collider->object().tag() == "Ground";
    inAir = false;
    ShowAirTimeLabel(false, false);
    if (prefs && prefs->GetFloat(PrefKeys::kBestAirTime, 0.0f) < AirTime) prefs->SetFloat(PrefKeys::kBestAirTime, AirTime);
    AirTime = 0;
  } else {
    onGround = false;
    inAir = true;
    ShowAirTimeLabel(true, true);
  }

  // Front probe: one-wheel time, kept in whole seconds.
  if (auto h = physics->Raycast(frontWheel->position(), down, probeLength(frontWheel))) {
    hit = *h;
    FrontWheelinAir = false;
    if (prefs && AirTimeFW > static_cast<float>(prefs->GetInt(PrefKeys::kOneWheelDriveTime, 0)))
      prefs->SetInt(PrefKeys::kOneWheelDriveTime, static_cast<int>(AirTimeFW));
    AirTimeFW = 0;
  } else {
    FrontWheelinAir = true;
  }
}

void BikeController::Update() {
  const float dt = engine().time().deltaTime();
  const Preferences* prefs = engine().Service<Preferences>();
  if (!prefs || prefs->GetString(PrefKeys::kControlBy, PrefKeys::kButton) != PrefKeys::kButton) SetTiltInputs();

  if (isControllable) {
    if (FrontWheelinAir) AirTimeFW += dt;
    CanvasManager* canvas = CanvasManager::Instance.Get();
    Text* label = canvas ? canvas->AirtimeText.Get() : nullptr;
    if (label && label->object().activeSelf()) {
      AirTime += dt;
      if (AirTime > 1) label->SetText("Air Time : " + std::to_string(RoundHalfAwayFromZero(AirTime)));
    }
  }
  SetControllFlags();
  SetFlipParticles();
  SetSound();

  RigidBody* b = body.Get();
  if (!b) return;
  const float z = BodyAngle();
  // Self-levelling: a nose-up bike in the air turns back towards level while no lean is held.
  if (!leftORright && inAir && z > 40 && z < 180) b->AddTorque(Vec3(0, 0, inAirRotationSpeed * -80.0f * dt));

  // Centre of mass, and the jump permit.
  if (inAir) {
    if (z > 40) canJump = true;
  } else if (accelerate) {
  } else if (brake) {
    RigidBody* rear = Body(rearWheel);
    if (rear && rear->velocity().x > 0 && !leftORright) {
      const Vec3 com = b->centerOfMass();
      b->SetCenterOfMass(com + (newCenterOfMassPosition - com) * Smoothing(25, dt));
    }
  } else {
    if (!canJump) {
      const Vec3 com = b->centerOfMass();
      b->SetCenterOfMass(com + (initCenterOfMassPosition - com) * Smoothing(2, dt));
    }
    canJump = false;
  }
}

void BikeController::SetTiltInputs() {
  const Input* input = engine().Service<Input>();
  const float x = input ? input->acceleration().x : 0.0f;
  // The dead zone gates only the lean flags; past it the torque follows the tilt.
  leftORright = x >= 0.2f || x <= -0.2f;
  right = x > 0.2f;
  if (RigidBody* rear = Body(rearWheel)) rear->SetMass(x > 0.2f ? 1.0f : 5.0f);
  BikeRiderAnim::BackFlip = right;
  left = x < -0.2f;
  BikeRiderAnim::LeftFlip = left;
  inputXValue = x;
}

void BikeController::SetControllFlags() {
  if (isControllable) SetPitchForEngineSound();
  SetCrashState();
}

void BikeController::SetCrashState() {
  // The crash sequence (rider thrown off, slow motion, game over) belongs to
  // the course's hazards, which report crashes; this bike has none yet.
}

void BikeController::SetFlipParticles() {
  Preferences* prefs = engine().Service<Preferences>();
  auto announce = [&](ParticleSystem* burst, const char* text, const char* counter) {
    flip = false;
    if (burst) burst->Emit(1);
    if (CanvasManager* canvas = CanvasManager::Instance.Get())
      if (Text* label = canvas->flipLabel.Get()) {
        if (Animator* anim = label->object().GetComponent<Animator>()) anim->Play("FlipTextAmin", 0, 0.0f);
        label->SetText(text);
      }
    if (prefs) prefs->SetInt(counter, prefs->GetInt(counter, 0) + 1);
  };
  // The mark sits half way round; whichever end comes next names the flip.
  float z = BodyAngle();
  if (z > 210 && z < 220 && !crash) flip = true;
  z = BodyAngle();
  if (z > 320 && flip) announce(backflipParticle.Get(), "Back Flip\n+1", PrefKeys::kTotalBackFlip);
  z = BodyAngle();
  if (z < 30 && flip) announce(frontflipParticle.Get(), "Front Flip\n+1", PrefKeys::kTotalFrontFlip);
}

void BikeController::SetPitchForEngineSound() {
  const float dt = engine().time().deltaTime();
  float target;
  if (accelerate) {
    RigidBody* rear = Body(rearWheel);
    const Vec3 w = rear ? rear->angularVelocity() : Vec3(0.0f);
    target = 1 + 2 * dt * glm::dot(w, w) / speed;
  } else {
    target = pitch - 2 * dt;
  }
  pitch = Clamp(target, 0.5f, 1.8f);
}

void BikeController::SetSound() {
  const float dt = engine().time().deltaTime();
  pitch = Clamp(pitch - 1.2f * dt, 0.3f, 1.2f);
  if (SoundManger* sound = SoundManger::instance.Get())
    if (AudioSource* engineSound = sound->engineSound.Get()) engineSound->pitch = pitch;
}

void BikeController::BikeJump() {
  if (inAir) return;
  // A continuous force added once: one physics step's worth of it.
  if (RigidBody* rear = Body(rearWheel)) rear->AddForce(Vec3(0, 1000, 0));
  if (RigidBody* front = Body(frontWheel)) front->AddForce(Vec3(0, 1000, 0));
}

}  // namespace stuntline
