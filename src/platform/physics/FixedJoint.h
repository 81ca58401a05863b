#pragma once
// A fixed joint: the two bodies keep their relative pose.
#include "platform/physics/Joint.h"

namespace stuntline {

class FixedJoint : public Joint {
 protected:
  void Build(physics_detail::JointBuild& build) const override;
};

}  // namespace stuntline
