#pragma once
// Meshes built in code: the primitives courses are made of and extrusions of a
// cross-section along a path (roads, ramps, loops, half-pipes). Round shapes
// stand on the y axis and are centred on the origin; faces are counter-clockwise
// seen from outside, with normals pointing out.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace stuntline {

/// How a cross-section is swept along a path.
struct ExtrudeOptions {
  /// Up direction of the cross-section at the start of the path; later points
  /// carry it along without twisting.
  Vec3 up = kUp;
  /// When not zero, profile x stays square to the path and as close to this
  /// direction as it can (world +z keeps a loop's road level across its width);
  /// otherwise the frame is carried along without twisting.
  Vec3 side{0.0f};
  /// Join the last profile point back to the first.
  bool closedProfile = true;
  /// Close the two ends with flat caps (closed profiles only).
  bool capEnds = true;
  /// Catmull-Rom points inserted between each pair of path points (0 keeps the corners).
  int pathSubdivisions = 0;
  /// Texture coordinates per metre: x across the profile, y along the path.
  Vec2 uvScale{1.0f, 1.0f};
};

class MeshGenerator {
 public:
  /// A box of the given full size; texture coordinates in metres.
  static std::shared_ptr<Mesh> Box(Vec3 size);
  /// A flat rectangle in the x-z plane facing +y.
  static std::shared_ptr<Mesh> Plane(Vec2 size);
  /// A cylinder on the y axis, height along y, with flat caps.
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments);
  /// A sphere of latitude rings and longitude segments; the bands wholly below
  /// cutBelow (a share of the radius up from the centre, -1 to 1) are left out,
  /// as a hill's buried part is.
  static std::shared_ptr<Mesh> Sphere(float radius, int segments, int rings, float cutBelow = -1.0f);
  /// A capsule on the y axis; height is the full length including both domes.
  static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments, int rings);
  /// A ring around the y axis (a tyre lies flat until rotated).
  static std::shared_ptr<Mesh> Torus(float radius, float tubeRadius, int segments, int tubeSegments);
  /// Sweep a cross-section along a path. Profile points are (x across the path,
  /// y up from it); at each path point x runs along tangent x up, so a path
  /// along +x with up +y puts profile x on world +z. Each profile edge faces
  /// to the right of the walk from one point to the next: a closed outline
  /// listed counter-clockwise faces outwards, a road's top runs from +x to -x.
  static std::shared_ptr<Mesh> Extrude(const std::vector<Vec2>& profile, const std::vector<Vec3>& path,
                                       const ExtrudeOptions& options = {});

  /// Insert Catmull-Rom points between path points (ends kept, curve through every point).
  static std::vector<Vec3> SmoothPath(const std::vector<Vec3>& path, int subdivisions);
  /// Points of a vertical loop of the given radius starting at the origin heading +x,
  /// drifting sideways by lateralShift over the full turn so the exit clears the entry.
  static std::vector<Vec3> LoopPath(float radius, float lateralShift, int segments);
  /// Triangles filling a simple polygon (either winding), as index triples into it.
  static std::vector<std::uint32_t> Triangulate(const std::vector<Vec2>& polygon);
};

}  // namespace stuntline
