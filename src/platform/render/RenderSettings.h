#pragma once
// Scene-wide look: ambient light, fog and the sky gradient. The first enabled
// one on an active object counts; a scene without one gets these defaults.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace stuntline {

class RenderSettings : public Component {
 public:
  /// Light from the sky on upward faces and from the ground on downward ones.
  Color ambientSkyColor{0.55f, 0.62f, 0.72f, 1.0f};
  Color ambientGroundColor{0.32f, 0.30f, 0.28f, 1.0f};
  /// Linear fog from fogStart to fogEnd metres from the camera.
  bool fog = true;
  Color fogColor{0.72f, 0.80f, 0.88f, 1.0f};
  float fogStart = 60.0f;
  float fogEnd = 300.0f;
  /// Sky gradient: straight up, at the horizon, straight down.
  Color skyTopColor{0.25f, 0.45f, 0.78f, 1.0f};
  Color skyHorizonColor{0.72f, 0.80f, 0.88f, 1.0f};
  Color skyBottomColor{0.40f, 0.42f, 0.40f, 1.0f};
  /// Shadows are drawn up to this far from the camera.
  float shadowDistance = 40.0f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace stuntline
