#include "app/GameClasses.h"

#include "platform/core/Engine.h"
#include "bike/BikeRiderAnim.h"
#include "bike/SmoothFollow.h"
#include "state/GlobalVariable.h"

namespace stuntline {

void RegisterGameClasses(Engine& engine) {
  Registry& r = engine.registry();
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
}

}  // namespace stuntline
