#pragma once
// On a bike mesh: sets or reads the colour of its paint. The game itself
// paints the bike through the colour picker's materials instead.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace stuntline {

class ObjectColor : public Behaviour {
 public:
  static Ref<ObjectColor> insatnce;  // the last one set up

  void Start() override;

  /// Colour the mesh's material when it is the bike paint.
  void OnSetColor(Color color);
  /// The colour of the mesh's material (white without one).
  Color OnGetColor() const;
};

}  // namespace stuntline
