#pragma once
// A mesh described in the scene file and built when the object wakes:
//   {"type": "ProceduralMesh", "shape": "box", "size": [4, 0.5, 3]}
//   {"type": "ProceduralMesh", "shape": "torus", "radius": 0.35, "tubeRadius": 0.08}
//   {"type": "ProceduralMesh", "shape": "extrusion", "profile": [[2, 0], [-2, 0]],
//    "path": [[0, 0, 0], [10, 0, 0], [16, 3, 0]], "pathSubdivisions": 4}
// Shapes: box, plane, cylinder, sphere, capsule, torus, extrusion (see
// MeshGenerator). Objects with equal parameters share one mesh: treat it as
// read-only.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/MeshFilter.h"

namespace stuntline {

class ProceduralMesh : public MeshFilter {
 public:
  std::string shape = "box";
  /// Box: full size; plane: x and z.
  Vec3 size{1.0f, 1.0f, 1.0f};
  /// Cylinder, sphere, capsule; torus: the ring's radius.
  float radius = 0.5f;
  /// Cylinder, capsule (full length).
  float height = 2.0f;
  /// Torus: thickness of the tube.
  float tubeRadius = 0.15f;
  /// Segments around; rings from pole to pole (sphere, capsule) or around the tube (torus).
  int segments = 24;
  int rings = 12;
  /// Sphere: the bands wholly below this share of the radius up from the centre
  /// are left out (-1 keeps them all; 0.6 keeps a hill whose centre is 0.6 of its
  /// radius under the ground down to the first ring under it).
  float cutBelow = -1.0f;
  /// Extrusion: cross-section points, the path and how it is swept.
  std::vector<Vec2> profile;
  std::vector<Vec3> path;
  bool closedProfile = true;
  bool capEnds = true;
  int pathSubdivisions = 0;
  Vec3 up = kUp;
  Vec3 side{0.0f};
  Vec2 uvScale{1.0f, 1.0f};

  /// Build (or share) the mesh for the current parameters.
  void Rebuild();
  void Awake() override { Rebuild(); }
};

}  // namespace stuntline
