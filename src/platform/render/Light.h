#pragma once
// The sun: a directional light shining along its object's forward (+z). The
// first enabled light on an active object lights the scene.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace stuntline {

class Light : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1.0f};
  /// Multiplies the colour.
  float intensity = 1.0f;
  /// Cast shadows from meshes that cast them.
  bool shadows = true;
  /// How dark shadows are, 0 (none) to 1 (no sunlight at all).
  float shadowStrength = 0.7f;

  /// Direction the light travels, in world space.
  Vec3 Direction() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace stuntline
