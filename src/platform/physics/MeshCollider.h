#pragma once
// A collider made of triangles (roads, props) or, when convex, of their hull.
// A triangle mesh only collides as a static shape: on a moving body it is
// treated as its convex hull.
#include <vector>

#include "platform/physics/Collider.h"

namespace stuntline {

class MeshCollider : public Collider {
 public:
  /// Vertices in the object's own coordinates.
  const std::vector<Vec3>& vertices() const { return vertices_; }
  /// Three vertex indices per triangle.
  const std::vector<int>& indices() const { return indices_; }
  /// Replace the mesh.
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> indices);
  /// Use the convex hull of the vertices instead of the triangles.
  bool convex() const { return convex_; }
  void SetConvex(bool convex);
  /// True when the triangles (not the hull) are used.
  bool usesTriangles() const;

 protected:
  Vec3 LocalHalfExtents() const override;
  Vec3 LocalMiddle() const override;
  void BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const override;

 private:
  friend void RegisterPhysicsClasses(Registry& registry);
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  bool convex_ = false;
};

}  // namespace stuntline
