/*
 * Ties the bike, rider, camera and sound classes to string names, and manages the static state
 * they share. RegisterBikeClasses gives a Registry the name of each class with pointers to its
 * fields and operations, so code holding only strings can reach them. Static members belong to no
 * object and cannot go through those per-object pointers, so two further functions handle them:
 * ResetBikeStatics puts them back to starting values and ReportBikeStatics copies them into JSON.
 * Both cover the same set of statics, and a new one needs a line in each.
 */
#include "bike/BikeClasses.h"

#include <nlohmann/json.hpp>

#include "platform/core/Registry.h"
#include "platform/core/SceneFile.h"
#include "bike/BGSound.h"
#include "bike/BikeController.h"
#include "bike/BodyTrigger.h"
#include "bike/BombScr.h"
#include "bike/BikePos.h"
#include "bike/BikeRiderAnim.h"
#include "bike/CameraRotation.h"
#include "bike/InputSystem.h"
#include "bike/Ragdoll.h"
#include "bike/SmoothFollow.h"
#include "bike/SoundManger.h"
#include "bike/Water.h"

namespace stuntline {

// The strings are separate from the C++ identifiers beside them. Renaming a member changes only
// the pointer, and the compiler does not notice a misspelt or outdated string, so a string may
// change only together with whatever looks it up.
void RegisterBikeClasses(Registry& registry) {
  // Field and Operation take member pointers, while State takes a function that computes a value
  // from a const controller, so reading state cannot assign to the bike's ordinary members. That
  // also lets a state have no member of its own: angleZ is worked out by BodyAngle() on each read.
  // The crash and control flags are missing here because they are static.
  registry.Class<BikeController>("BikeController")
      .Field("body", &BikeController::body)
      .Field("frontFork", &BikeController::frontFork)
      .Field("frontWheel", &BikeController::frontWheel)
      .Field("rearFork", &BikeController::rearFork)
      .Field("rearWheel", &BikeController::rearWheel)
      .Field("speed", &BikeController::speed)
      .Field("groundedWeightFactor", &BikeController::groundedWeightFactor)
      .Field("inAirRotationSpeed", &BikeController::inAirRotationSpeed)
      .Field("wheelieStrength", &BikeController::wheelieStrength)
      .Field("bodyTrigger", &BikeController::bodyTrigger)
      .Field("head", &BikeController::head)
      .Field("dirt", &BikeController::dirt)
      .Field("backflipParticle", &BikeController::backflipParticle)
      .Field("frontflipParticle", &BikeController::frontflipParticle)
      .Field("driveTorqueLimit", &BikeController::driveTorqueLimit)
      .Field("rearWheelSpinLimit", &BikeController::rearWheelSpinLimit)
      .Field("brakeDeceleration", &BikeController::brakeDeceleration)
      .Field("brakingCenterOfMassShift", &BikeController::brakingCenterOfMassShift)
      .Field("centerOfMassShiftRate", &BikeController::centerOfMassShiftRate)
      .Field("centerOfMassReturnRate", &BikeController::centerOfMassReturnRate)
      .Field("leanMultiplier", &BikeController::leanMultiplier)
      .Field("leanTorqueScale", &BikeController::leanTorqueScale)
      .Field("wheelieLeanScale", &BikeController::wheelieLeanScale)
      .Field("wheelieLeanBoost", &BikeController::wheelieLeanBoost)
      .Field("wheelieSpeedScale", &BikeController::wheelieSpeedScale)
      .Field("wheelieLiftDrop", &BikeController::wheelieLiftDrop)
      .Field("probeMargin", &BikeController::probeMargin)
      .Field("selfLevelTorque", &BikeController::selfLevelTorque)
      .Field("selfLevelFrom", &BikeController::selfLevelFrom)
      .Field("selfLevelTo", &BikeController::selfLevelTo)
      .Field("jumpPermitAngle", &BikeController::jumpPermitAngle)
      .Field("airTimeLabelAfter", &BikeController::airTimeLabelAfter)
      .Field("jumpForce", &BikeController::jumpForce)
      .Field("flipArmFrom", &BikeController::flipArmFrom)
      .Field("flipArmTo", &BikeController::flipArmTo)
      .Field("backFlipAbove", &BikeController::backFlipAbove)
      .Field("frontFlipBelow", &BikeController::frontFlipBelow)
      .Field("tiltDeadZone", &BikeController::tiltDeadZone)
      .Field("rearWheelMass", &BikeController::rearWheelMass)
      .Field("leanForwardRearWheelMass", &BikeController::leanForwardRearWheelMass)
      .Field("pitchRise", &BikeController::pitchRise)
      .Field("pitchFall", &BikeController::pitchFall)
      .Field("pitchTargetMin", &BikeController::pitchTargetMin)
      .Field("pitchTargetMax", &BikeController::pitchTargetMax)
      .Field("pitchSettle", &BikeController::pitchSettle)
      .Field("pitchMin", &BikeController::pitchMin)
      .Field("pitchMax", &BikeController::pitchMax)
      .Operation("BikeJump", &BikeController::BikeJump)
      .State("onGround", [](const BikeController& b) { return b.onGround; })
      .State("inAir", [](const BikeController& b) { return b.inAir; })
      .State("FrontWheelinAir", [](const BikeController& b) { return b.FrontWheelinAir; })
      .State("AirTime", [](const BikeController& b) { return b.AirTime; })
      .State("pitch", [](const BikeController& b) { return b.pitch; })
      .State("angleZ", [](const BikeController& b) { return b.BodyAngle(); });
  // BikeJump is also an operation of BikeController. The two are told apart by the class name they
  // are registered under, so a caller has to name the right class.
  registry.Class<InputSystem>("InputSystem")
      .Field("Bike", &InputSystem::Bike)
      .Operation("SetMobileInputHorizontal", &InputSystem::SetMobileInputHorizontal)
      .Operation("SetMobileInputVertical", &InputSystem::SetMobileInputVertical)
      .Operation("BikeJump", &InputSystem::BikeJump)
      .Operation("TutorialAccelerate", &InputSystem::TutorialAccelerate)
      .Operation("TutorialBrake", &InputSystem::TutorialBrake)
      .Operation("TutorialLeftRight", &InputSystem::TutorialLeftRight)
      .Operation("TutorialJump", &InputSystem::TutorialJump);
  registry.Class<BikePos>("BikePos").Field("bike", &BikePos::bike).Field("body", &BikePos::body);
  registry.Class<CameraRotation>("CameraRotation")
      .Field("Bike", &CameraRotation::Bike)
      .Field("FistPos", &CameraRotation::FistPos)
      .Field("BikeSelection", &CameraRotation::BikeSelection)
      .Operation("CameraMotion", &CameraRotation::CameraMotion);
  registry.Class<BikeRiderAnim>("BikeRiderAnim")
      .Field("AnimSpeed", &BikeRiderAnim::AnimSpeed)
      .Field("NormalPosition", &BikeRiderAnim::NormalPosition)
      .Field("BackSide", &BikeRiderAnim::BackSide)
      .Field("LeftSide", &BikeRiderAnim::LeftSide);
  registry.Class<Ragdoll>("Ragdoll")
      .Field("mass", &Ragdoll::mass)
      .Field("sleepThreshold", &Ragdoll::sleepThreshold);
  // height is left out because it is static: &SmoothFollow::height is a plain pointer, not a
  // pointer to member like the others. ResetBikeStatics sets it instead.
  registry.Class<SmoothFollow>("SmoothFollow")
      .Field("target", &SmoothFollow::target)
      .Field("distance", &SmoothFollow::distance)
      .Field("heightDamping", &SmoothFollow::heightDamping)
      .Field("rotationDamping", &SmoothFollow::rotationDamping)
      .Field("CamFlg", &SmoothFollow::CamFlg);
  registry.Class<SoundManger>("SoundManger")
      .Field("engineSound", &SoundManger::engineSound)
      .Field("crackSound", &SoundManger::crackSound)
      .Field("crowdSound", &SoundManger::crowdSound)
      .Field("hitSound", &SoundManger::hitSound)
      .Field("coinSound", &SoundManger::coinSound)
      .Field("starsSound", &SoundManger::starsSound)
      .Field("checkPointSound", &SoundManger::checkPointSound)
      .Field("tireLandSound", &SoundManger::tireLandSound)
      .Operation("EngineSound", &SoundManger::EngineSound)
      .Operation("GameOverSound", &SoundManger::GameOverSound)
      .Operation("CoinSound", &SoundManger::CoinSound)
      .Operation("StarSound", &SoundManger::StarSound)
      .Operation("PlayCheckPointSound", &SoundManger::PlayCheckPointSound)
      .Operation("PlayTireLandSound", &SoundManger::PlayTireLandSound);
  // Nothing to list: BGSound has no data members and finds the AudioSource on its own object when
  // it starts. The name alone is registered.
  registry.Class<BGSound>("BGSound");
  registry.Class<BodyTrigger>("BodyTrigger")
      .Field("bonesCrackSound", &BodyTrigger::bonesCrackSound)
      .Field("hitSound", &BodyTrigger::hitSound)
      .Field("oohCrowdSound", &BodyTrigger::oohCrowdSound)
      .Operation("PlaySound", &BodyTrigger::PlaySound);
  registry.Class<BombScr>("BombScr");
  registry.Class<Water>("Water");
}

// Statics outlive the objects that set them, so without this a crash flag or instance handle from
// an earlier bike would still be seen by the next one. Ordinary members are not touched.
void ResetBikeStatics() {
  BikeController::instance = {};
  BikeController::crash = false;
  BikeController::crashed = false;
  // Not every flag starts false: this one and gameOverBool start true, so clearing the whole group
  // to false would give a different starting state.
  BikeController::isControllable = true;
  BikeController::gameOverBool = true;
  BodyTrigger::Instance = {};
  BikeRiderAnim::BackFlip = false;
  BikeRiderAnim::LeftFlip = false;
  InputSystem::Instent = {};
  SmoothFollow::Instent = {};
  // Shared by all SmoothFollow objects, so a height set during play would otherwise carry over to
  // the next camera.
  SmoothFollow::height = 1;
  SoundManger::instance = {};
}

// Only reads the statics, and writes one entry per class into the caller's JSON. An entry with the
// same key is replaced and other keys stay. The argument must be an object or null, which becomes
// an object on first use; an array or a number makes the library throw. Right after
// ResetBikeStatics, BikeRiderAnim reads BackFlip false and LeftFlip false, and SmoothFollow reads
// height 1.
void ReportBikeStatics(nlohmann::json& statics) {
  // The flags are copied by value, so the entry is a snapshot that later changes do not reach. The
  // instance goes through DumpHandle, which gives the JSON form of the object it refers to.
  statics["BikeController"] = {{"instance", SceneFile::DumpHandle(BikeController::instance.Get())},
                               {"crash", BikeController::crash},
                               {"crashed", BikeController::crashed},
                               {"isControllable", BikeController::isControllable},
                               {"gameOverBool", BikeController::gameOverBool}};
  statics["BikeRiderAnim"] = {{"BackFlip", BikeRiderAnim::BackFlip}, {"LeftFlip", BikeRiderAnim::LeftFlip}};
  statics["SmoothFollow"] = {{"Instent", SceneFile::DumpHandle(SmoothFollow::Instent.Get())}, {"height", SmoothFollow::height}};
  // The double braces matter for a single pair: the inner ones make a key and value, the outer
  // ones the object holding it. With one pair of braces the library would build a two-element
  // array instead.
  statics["InputSystem"] = {{"Instent", SceneFile::DumpHandle(InputSystem::Instent.Get())}};
  statics["SoundManger"] = {{"instance", SceneFile::DumpHandle(SoundManger::instance.Get())}};
  statics["BodyTrigger"] = {{"Instance", SceneFile::DumpHandle(BodyTrigger::Instance.Get())}};
}

}  // namespace stuntline
