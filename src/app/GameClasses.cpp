#include "app/GameClasses.h"

#include "bike/BikeClasses.h"
#include "level/LevelClasses.h"
#include "menu/MenuClasses.h"
#include "platform/anim/AnimClasses.h"
#include "platform/audio/AudioClasses.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/render/RenderClasses.h"
#include "platform/ui/UiClasses.h"
#include "services/ServicesClasses.h"
#include "state/StateClasses.h"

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

  // The game folders, each registering its own classes.
  RegisterStateClasses(r);
  RegisterStateAssets(engine);
  RegisterBikeClasses(r);
  RegisterLevelClasses(r);
  RegisterMenuClasses(r);
  RegisterServicesClasses(r);
}

void ResetGameStatics() {
  ResetStateStatics();
  ResetBikeStatics();
  ResetLevelStatics();
  ResetMenuStatics();
  ResetServicesStatics();
}

}  // namespace stuntline
