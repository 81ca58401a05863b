/*
 * Holds a mesh and turns it into either a static triangle shape or a convex hull. BuildShape tries
 * triangles first, when the collider is not convex and the build allows them, and falls back to
 * the hull if no triangle is usable. The box helpers scan all vertices at each call, including
 * ones no triangle uses.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/physics/PhysicsInternal.h"

namespace stuntline {

void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> indices) {
  vertices_ = std::move(vertices);
  indices_ = std::move(indices);
  ShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
  if (convex == convex_) return;
  convex_ = convex;
  ShapeChanged();
}

bool MeshCollider::usesTriangles() const { return !convex_; }

Vec3 MeshCollider::LocalHalfExtents() const {
  if (vertices_.empty()) return Vec3(0.0f);
  Vec3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vec3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  return (hi - lo) * 0.5f;
}

Vec3 MeshCollider::LocalMiddle() const {
  if (vertices_.empty()) return Vec3(0.0f);
  Vec3 lo = vertices_.front(), hi = vertices_.front();
  for (const Vec3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  // Half the sum, not the difference: x from 1 to 5 has its middle at 3 and a half size of 2.
  return (hi + lo) * 0.5f;
}

void MeshCollider::BuildShape(physics_detail::ShapeBuild& out, Vec3 scale) const {
  using physics_detail::ToBt;
  const int vertexCount = static_cast<int>(vertices_.size());
  bool triangles = !convex_ && out.allowTriangles;
  if (!convex_ && !out.allowTriangles)
    LogWarning("physics", "{}: a triangle mesh on a moving body collides as its convex hull", object().Path());
  if (triangles) {
    auto mesh = std::make_unique<btTriangleMesh>(true, false);
    int skipped = 0;
    // One or two leftover indices at the end are ignored: 7 indices make 2 triangles.
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
      const int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
      // Checked before the vertices are read, since a bad index would read outside the array.
      if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) {
        ++skipped;
        continue;
      }
      mesh->addTriangle(ToBt(vertices_[a] * scale), ToBt(vertices_[b] * scale), ToBt(vertices_[c] * scale), false);
    }
    if (skipped > 0) LogWarning("physics", "{}: {} triangles with bad vertex indices left out", object().Path(), skipped);
    if (mesh->getNumTriangles() == 0) {
      triangles = false;
    } else {
      auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
      shape->setMargin(0.0f);
      out.shape = std::move(shape);
      // Bullet's shape only points to the mesh, so the mesh is handed over too and must outlive
      // the shape.
      out.mesh = std::move(mesh);
      out.volume = 0.0f;
      return;
    }
  }
  if (vertices_.empty()) return;  // the world stands in a tiny sphere
  auto hull = std::make_unique<btConvexHullShape>();
  // Passing false puts off the box update for each point; the single recalcLocalAabb after the
  // loop does it once.
  for (const Vec3& v : vertices_) hull->addPoint(ToBt(v * scale), false);
  hull->recalcLocalAabb();
  hull->setMargin(0.01f);
  const Vec3 size = LocalHalfExtents() * glm::abs(scale) * 2.0f;
  // The hull's volume is estimated as half its box: 2 by 1 by 1 gives 1. The minimum keeps a flat
  // mesh from getting zero.
  out.volume = std::max(size.x * size.y * size.z * 0.5f, 1e-6f);
  out.shape = std::move(hull);
}

}  // namespace stuntline
