#include "app/GameClasses.h"

#include "platform/audio/AudioRegistration.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/render/RenderRegistration.h"
#include "platform/ui/UiRegistration.h"
#include "bike/BGSound.h"
#include "bike/BikeRiderAnim.h"
#include "bike/SoundManger.h"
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

  // Game state.
  r.Class<GlobalVariable>("GlobalVariable");

  // Bike and rider.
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
}

}  // namespace stuntline
