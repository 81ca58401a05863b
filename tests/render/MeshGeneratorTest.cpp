#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/render/MeshGenerator.h"

namespace stuntline {
namespace {

// Volume enclosed by a mesh (divergence theorem): positive when every face
// winds counter-clockwise seen from outside, and only right for closed meshes.
float SignedVolume(const Mesh& mesh) {
  double volume = 0;
  const auto& v = mesh.vertices();
  const auto& idx = mesh.indices();
  for (std::size_t t = 0; t < idx.size(); t += 3)
    volume += glm::dot(v[idx[t]].position, glm::cross(v[idx[t + 1]].position, v[idx[t + 2]].position)) / 6.0;
  return static_cast<float>(volume);
}

// Every triangle's wound face agrees with its corners' normals, normals are unit length.
void ExpectConsistent(const Mesh& mesh, const std::string& label) {
  ASSERT_GT(mesh.triangleCount(), 0) << label;
  const auto& v = mesh.vertices();
  const auto& idx = mesh.indices();
  int disagreeing = 0;
  for (std::size_t t = 0; t < idx.size(); t += 3) {
    ASSERT_LT(std::max({idx[t], idx[t + 1], idx[t + 2]}), v.size()) << label;
    const Vec3 face = glm::cross(v[idx[t + 1]].position - v[idx[t]].position, v[idx[t + 2]].position - v[idx[t]].position);
    for (int k = 0; k < 3; ++k)
      if (glm::dot(face, v[idx[t + k]].normal) <= 0.0f) ++disagreeing;
  }
  EXPECT_EQ(disagreeing, 0) << label;
  for (const Vertex& vertex : v) EXPECT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f) << label;
}

constexpr float kPi = 3.14159265f;

TEST(MeshGenerator, ClosedPrimitivesFaceOutwardsAndEncloseTheirVolume) {
  struct Case {
    const char* name;
    std::shared_ptr<Mesh> mesh;
    Vec3 size;             // expected bounds size
    float volume;          // expected enclosed volume
    float volumeTolerance; // facetted round shapes fall short of the exact figure
    // Point on the surface's "spine" each normal must point away from.
    std::function<Vec3(Vec3)> inner;
  };
  const auto origin = [](Vec3) { return Vec3{0.0f}; };
  const Case cases[] = {
      {"box", MeshGenerator::Box({2, 1, 0.5f}), {2, 1, 0.5f}, 1.0f, 1e-4f, origin},
      {"cylinder", MeshGenerator::Cylinder(0.5f, 2, 48), {1, 2, 1}, kPi * 0.25f * 2, 0.02f,
       [](Vec3 p) { return Vec3{0, p.y, 0}; }},
      {"sphere", MeshGenerator::Sphere(1, 48, 24), {2, 2, 2}, 4.0f / 3 * kPi, 0.06f, origin},
      {"capsule", MeshGenerator::Capsule(0.5f, 3, 48, 24), {1, 3, 1}, kPi * 0.25f * 2 + 4.0f / 3 * kPi * 0.125f, 0.03f,
       [](Vec3 p) { return Vec3{0, std::clamp(p.y, -1.0f, 1.0f), 0}; }},
      {"torus", MeshGenerator::Torus(1, 0.25f, 64, 24), {2.5f, 0.5f, 2.5f}, 2 * kPi * kPi * 1 * 0.0625f, 0.02f,
       [](Vec3 p) { return glm::normalize(Vec3{p.x, 0, p.z}); }},
  };
  for (const Case& c : cases) {
    ExpectConsistent(*c.mesh, c.name);
    const Vec3 size = c.mesh->bounds().size();
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.size[k], 1e-4f) << c.name << " axis " << k;
    EXPECT_NEAR(glm::length(c.mesh->bounds().center()), 0.0f, 1e-4f) << c.name;
    EXPECT_NEAR(SignedVolume(*c.mesh), c.volume, c.volume * c.volumeTolerance) << c.name;
    int inward = 0;
    for (const Vertex& v : c.mesh->vertices())
      if (glm::dot(v.normal, v.position - c.inner(v.position)) < -1e-4f) ++inward;
    EXPECT_EQ(inward, 0) << c.name;
  }
}

// A hill sunk into the ground: the sphere's triangles that reach above the cut
// stay as they were, the ones wholly under it go.
TEST(MeshGenerator, CutSphereKeepsEveryTriangleThatReachesAboveTheCut) {
  const auto full = MeshGenerator::Sphere(1, 24, 12);
  auto highest = [](const Mesh& m, std::size_t t) {
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    return std::max({v[idx[t]].position.y, v[idx[t + 1]].position.y, v[idx[t + 2]].position.y});
  };
  for (float cut : {0.6f, 0.0f, -0.9f}) {
    SCOPED_TRACE(cut);
    const auto hill = MeshGenerator::Sphere(1, 24, 12, cut);
    ExpectConsistent(*hill, "cut sphere");
    int above = 0;
    for (std::size_t t = 0; t < full->indices().size(); t += 3) above += highest(*full, t) > cut;
    EXPECT_EQ(hill->triangleCount(), above);
    for (std::size_t t = 0; t < hill->indices().size(); t += 3) EXPECT_GT(highest(*hill, t), cut);
    EXPECT_LE(hill->bounds().min.y, cut) << "the buried edge is at or under the cut, so no gap shows";
    EXPECT_NEAR(hill->bounds().max.y, 1.0f, 1e-5f);
  }
  EXPECT_EQ(MeshGenerator::Sphere(1, 24, 12, -1)->triangleCount(), full->triangleCount());
}

TEST(MeshGenerator, PlaneFacesUp) {
  auto plane = MeshGenerator::Plane({4, 2});
  ExpectConsistent(*plane, "plane");
  EXPECT_EQ(plane->triangleCount(), 2);
  for (const Vertex& v : plane->vertices()) EXPECT_EQ(v.normal, kUp);
  EXPECT_NEAR(plane->bounds().size().x, 4, 1e-5f);
  EXPECT_NEAR(plane->bounds().size().z, 2, 1e-5f);
}

// A ramp: a 4 m wide, 0.5 m thick slab running 6 m flat along +x, then rising
// 2 m over the next 4 m.
TEST(MeshGenerator, ExtrudedRampHasTheExpectedBoundsVolumeAndFaces) {
  const std::vector<Vec2> slab = {{-2, -0.5f}, {2, -0.5f}, {2, 0}, {-2, 0}};  // counter-clockwise
  const std::vector<Vec3> path = {{0, 0, 0}, {6, 0, 0}, {10, 2, 0}};
  auto ramp = MeshGenerator::Extrude(slab, path);
  ExpectConsistent(*ramp, "ramp");
  const float theta = std::atan2(2.0f, 4.0f);
  const Bounds& b = ramp->bounds();
  EXPECT_NEAR(b.min.x, 0.0f, 1e-4f);
  EXPECT_NEAR(b.max.x, 10.0f + 0.5f * std::sin(theta), 1e-4f);  // the last cut is square to the slope
  EXPECT_NEAR(b.min.y, -0.5f, 1e-4f);
  EXPECT_NEAR(b.max.y, 2.0f, 1e-4f);
  EXPECT_NEAR(b.min.z, -2.0f, 1e-4f);  // profile x lies along world z for a path along +x
  EXPECT_NEAR(b.max.z, 2.0f, 1e-4f);
  // Closed and outward-wound: the volume is about cross-section times length.
  const float length = 6.0f + std::sqrt(20.0f);
  EXPECT_NEAR(SignedVolume(*ramp), 2.0f * length, 2.0f * length * 0.05f);
  // The riding surface (top, profile y = 0) faces up, the underside down.
  int up = 0, down = 0;
  for (const Vertex& v : ramp->vertices()) {
    if (std::abs(v.normal.y) < 0.8f) continue;  // sides and caps
    (v.normal.y > 0 ? up : down)++;
  }
  EXPECT_GT(up, 0);
  EXPECT_EQ(up, down);
}

TEST(MeshGenerator, OpenRoadProfileFacesTheWayItIsWalked) {
  // Walking from +x to -x puts the face on the upper side.
  auto road = MeshGenerator::Extrude({{3, 0}, {-3, 0}}, {{0, 0, 0}, {20, 0, 0}}, {.closedProfile = false});
  ExpectConsistent(*road, "road");
  for (const Vertex& v : road->vertices()) EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);
  EXPECT_EQ(road->triangleCount(), 2);
  auto underside = MeshGenerator::Extrude({{-3, 0}, {3, 0}}, {{0, 0, 0}, {20, 0, 0}}, {.closedProfile = false});
  for (const Vertex& v : underside->vertices()) EXPECT_NEAR(v.normal.y, -1.0f, 1e-5f);
}

TEST(MeshGenerator, LoopRoadFacesTheCentreAndStaysLevelAcrossWithAFixedSide) {
  const float radius = 8;
  const auto path = MeshGenerator::LoopPath(radius, 5, 64);
  ASSERT_EQ(path.front(), Vec3(0.0f));
  EXPECT_NEAR(path.back().z, 5.0f, 1e-5f);
  for (Vec3 side : {Vec3{0.0f}, Vec3{0, 0, 1}}) {
    auto loop = MeshGenerator::Extrude({{1.5f, 0}, {-1.5f, 0}}, path, {.side = side, .closedProfile = false});
    ExpectConsistent(*loop, "loop");
    // The riding surface faces the loop's axis all the way round.
    int outward = 0;
    for (const Vertex& v : loop->vertices())
      if (glm::dot(v.normal, Vec3{0, radius, v.position.z} - v.position) <= 0) ++outward;
    EXPECT_EQ(outward, 0);
  }
  // Carried without twist along the drifting loop the road banks; a fixed
  // side keeps both edges at the top of the loop at its height.
  auto level = MeshGenerator::Extrude({{1.5f, 0}, {-1.5f, 0}}, path, {.side = {0, 0, 1}, .closedProfile = false});
  EXPECT_NEAR(level->bounds().max.y, 2 * radius, 0.02f);
  EXPECT_NEAR(level->bounds().size().z, 5 + 3, 0.05f);
}

TEST(MeshGenerator, HalfPipeProfileTriangulatesToItsArea) {
  // A U-shaped (concave) cross-section, listed counter-clockwise.
  std::vector<Vec2> u = {{-3, 0}, {3, 0}, {3, 3}, {2.5f, 3}};
  for (int i = 0; i <= 8; ++i) {
    const float a = kPi * i / 8;
    u.push_back({2.5f * std::cos(a) * 0.8f, 3 - 2.5f * std::sin(a) * 0.8f});
  }
  u.push_back({-2.5f, 3});
  u.push_back({-3, 3});
  float area = 0;
  for (std::size_t i = 0; i < u.size(); ++i) area += u[i].x * u[(i + 1) % u.size()].y - u[(i + 1) % u.size()].x * u[i].y;
  area *= 0.5f;
  for (bool reversed : {false, true}) {
    std::vector<Vec2> polygon = u;
    if (reversed) std::reverse(polygon.begin(), polygon.end());
    const auto tris = MeshGenerator::Triangulate(polygon);
    ASSERT_EQ(tris.size(), (polygon.size() - 2) * 3);
    float sum = 0;
    for (std::size_t t = 0; t < tris.size(); t += 3) {
      const Vec2 a = polygon[tris[t]], b = polygon[tris[t + 1]], c = polygon[tris[t + 2]];
      const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
      EXPECT_GT(cross, 0.0f);
      sum += 0.5f * cross;
    }
    EXPECT_NEAR(sum, area, 1e-3f);
  }
  auto pipe = MeshGenerator::Extrude(u, {{0, 0, 0}, {10, 0, 0}});
  ExpectConsistent(*pipe, "half-pipe");
  EXPECT_NEAR(SignedVolume(*pipe), area * 10, 1e-2f);
}

TEST(MeshGenerator, SmoothPathPassesThroughEveryPoint) {
  const std::vector<Vec3> corners = {{0, 0, 0}, {5, 0, 0}, {8, 3, 0}, {12, 3, 0}};
  const auto smooth = MeshGenerator::SmoothPath(corners, 3);
  ASSERT_EQ(smooth.size(), (corners.size() - 1) * 4 + 1);
  for (std::size_t i = 0; i < corners.size(); ++i) EXPECT_NEAR(glm::distance(smooth[i * 4], corners[i]), 0, 1e-5f);
}

}  // namespace
}  // namespace stuntline
