#pragma once
// How a force or torque added to a rigid body changes its motion.

namespace stuntline {

/// Force: continuous over the step, divided by mass (or inertia). Impulse: an
/// instant change of momentum. VelocityChange: an instant change of velocity,
/// mass ignored. Acceleration: continuous over the step, mass ignored.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

}  // namespace stuntline
