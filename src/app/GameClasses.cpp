#include "app/GameClasses.h"

#include "platform/anim/AnimRegistration.h"
#include "platform/audio/AudioRegistration.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/render/RenderRegistration.h"
#include "platform/ui/UiRegistration.h"
#include "bike/BGSound.h"
#include "bike/BikeController.h"
#include "bike/BikePos.h"
#include "bike/CameraRotation.h"
#include "bike/BikeRiderAnim.h"
#include "bike/InputSystem.h"
#include "bike/SoundManger.h"
#include "level/CanvasManager.h"
#include "level/GameManager.h"
#include "level/TimeCounter.h"
#include "bike/SmoothFollow.h"
#include "state/GlobalVariable.h"

namespace stuntline {

void RegisterGameClasses(Engine& engine) {
  Registry& r = engine.registry();
  // Engine modules. Asset loaders go in headless runs too: materials, meshes
  // and clips carry state the game reads (a clip's length, a material's colour).
  RegisterPhysicsClasses(r);
  RegisterRenderClasses(r);
  RegisterRenderAssets(engine);
  RegisterAudioClasses(r);
  RegisterAudioAssets(engine);
  RegisterUiClasses(r);
  RegisterUiAssets(engine);
  // Clips are checked against the classes above, so animation comes after them.
  RegisterAnimClasses(r);
  RegisterAnimAssets(engine);

  // Game state.
  r.Class<GlobalVariable>("GlobalVariable");

  // Bike and rider.
  r.Class<BikeController>("BikeController")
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
      .Operation("BikeJump", &BikeController::BikeJump)
      .State("onGround", [](const BikeController& b) { return b.onGround; })
      .State("inAir", [](const BikeController& b) { return b.inAir; })
      .State("FrontWheelinAir", [](const BikeController& b) { return b.FrontWheelinAir; })
      .State("AirTime", [](const BikeController& b) { return b.AirTime; })
      .State("pitch", [](const BikeController& b) { return b.pitch; })
      .State("angleZ", [](const BikeController& b) { return b.BodyAngle(); });
  r.Class<InputSystem>("InputSystem")
      .Field("Bike", &InputSystem::Bike)
      .Operation("SetMobileInputHorizontal", &InputSystem::SetMobileInputHorizontal)
      .Operation("SetMobileInputVertical", &InputSystem::SetMobileInputVertical)
      .Operation("BikeJump", &InputSystem::BikeJump)
      .Operation("TutorialAccelerate", &InputSystem::TutorialAccelerate)
      .Operation("TutorialBrake", &InputSystem::TutorialBrake)
      .Operation("TutorialLeftRight", &InputSystem::TutorialLeftRight)
      .Operation("TutorialJump", &InputSystem::TutorialJump);
  r.Class<BikePos>("BikePos").Field("bike", &BikePos::bike).Field("body", &BikePos::body);
  r.Class<CameraRotation>("CameraRotation")
      .Field("Bike", &CameraRotation::Bike)
      .Field("FistPos", &CameraRotation::FistPos)
      .Field("BikeSelection", &CameraRotation::BikeSelection)
      .Operation("CameraMotion", &CameraRotation::CameraMotion);
  r.Class<BikeRiderAnim>("BikeRiderAnim")
      .Field("AnimSpeed", &BikeRiderAnim::AnimSpeed)
      .Field("NormalPosition", &BikeRiderAnim::NormalPosition)
      .Field("BackSide", &BikeRiderAnim::BackSide)
      .Field("LeftSide", &BikeRiderAnim::LeftSide);
  r.Class<SmoothFollow>("SmoothFollow")
      .Field("target", &SmoothFollow::target)
      .Field("distance", &SmoothFollow::distance)
      .Field("heightDamping", &SmoothFollow::heightDamping)
      .Field("rotationDamping", &SmoothFollow::rotationDamping)
      .Field("CamFlg", &SmoothFollow::CamFlg);
  r.Class<SoundManger>("SoundManger")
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
  r.Class<BGSound>("BGSound");

  // Level play.
  r.Class<TimeCounter>("TimeCounter");
  r.Class<CanvasManager>("CanvasManager")
      .Field("AirtimeText", &CanvasManager::AirtimeText)
      .Field("flipLabel", &CanvasManager::flipLabel);
  r.Class<GameManager>("GameManager")
      .Field("AccePanel", &GameManager::AccePanel)
      .Field("BrackPanel", &GameManager::BrackPanel)
      .Field("LeftRightPanel", &GameManager::LeftRightPanel)
      .Field("JumpPanel", &GameManager::JumpPanel)
      .Field("BrackButton", &GameManager::BrackButton)
      .Field("AcceButton", &GameManager::AcceButton)
      .Field("LeftButton", &GameManager::LeftButton)
      .Field("RightButton", &GameManager::RightButton)
      .Field("JumpButton", &GameManager::JumpButton);
}

}  // namespace stuntline
