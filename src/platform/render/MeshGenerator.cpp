/*
 * Builds meshes for boxes, planes, round bodies, tori and profiles swept along a path. A generator
 * adds vertices with normals and texture coordinates to a local Builder, joins them by index, and
 * Finish moves both lists into a new Mesh. Sphere and Capsule share RoundBody; Extrude runs its
 * path through SmoothPath and its end caps through Triangulate. Vertices are repeated where
 * normals or texture coordinates jump, as at hard edges and seams.
 */
#include "platform/render/MeshGenerator.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace stuntline {

namespace {

constexpr float kPi = 3.14159265358979f;

// Collects vertices and triangles; every triangle is wound so that its face
// agrees with its corners' normals, which keeps the generators free of
// hand-worked winding rules.
struct Builder {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;

  std::uint32_t Add(Vec3 p, Vec3 n, Vec2 uv) {
    vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
    const Vec3 face = glm::cross(pb - pa, pc - pa);
    // The cross product's length is twice the area, so this drops triangles whose doubled area is
    // under 1e-7.
    if (glm::dot(face, face) < 1e-14f) return;  // no area (sphere poles)
    if (glm::dot(face, vertices[a].normal + vertices[b].normal + vertices[c].normal) < 0.0f) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  }
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  std::shared_ptr<Mesh> Finish() { return std::make_shared<Mesh>(std::move(vertices), std::move(indices)); }
};

// A lat-long grid; shift moves the upper and lower halves apart (capsules).
// Bands wholly below cutBelow (a share of the radius up from the centre) are left out.
std::shared_ptr<Mesh> RoundBody(float radius, float shift, int segments, int rings, float cutBelow = -1.0f) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  if (shift > 0.0f && rings % 2) ++rings;  // an equator ring to split at
  int lastRow = rings;
  // With 8 rings and cutBelow 0.5, row 2 has cosine 0.71 and row 3 has 0.38, so row 3 is the last
  // and the band crossing the cut stays whole. The bottom is left open.
  for (int j = 1; j < rings; ++j)
    if (std::cos(kPi * j / rings) <= cutBelow) {
      lastRow = j;
      break;
    }
  Builder b;
  std::vector<std::uint32_t> rowStart;
  for (int j = 0; j <= lastRow; ++j) {
    const float phi = kPi * j / rings;
    // Capsules repeat the equator: once for the top dome, once for the bottom.
    const int copies = (shift > 0.0f && 2 * j == rings) ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      const float offset = (2 * j < rings || (2 * j == rings && copy == 0)) ? shift : -shift;
      rowStart.push_back(static_cast<std::uint32_t>(b.vertices.size()));
      // The last column lies on the first but has u = 1; sharing vertices would run the whole
      // texture backwards across the final segment.
      for (int i = 0; i <= segments; ++i) {
        const float theta = 2.0f * kPi * i / segments;
        const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
        b.Add(n * radius + Vec3{0.0f, offset, 0.0f}, n, {static_cast<float>(i) / segments, 1.0f - phi / kPi});
      }
    }
  }
  // Rows are joined in the order they were added, so a capsule's two equator rows, one at +shift
  // and one at -shift, become its straight wall.
  for (std::size_t r = 0; r + 1 < rowStart.size(); ++r)
    for (int i = 0; i < segments; ++i) {
      const std::uint32_t a = rowStart[r] + i, c = rowStart[r + 1] + i;
      b.Quad(a, a + 1, c + 1, c);
    }
  return b.Finish();
}

// v must be of unit length. An axis close to v would give a cross product near zero, so kRight
// serves when v points nearly straight up or down.
Vec3 AnyPerpendicular(Vec3 v) {
  const Vec3 other = std::abs(v.y) < 0.9f ? kUp : kRight;
  return glm::normalize(glm::cross(other, v));
}

}  // namespace

std::shared_ptr<Mesh> MeshGenerator::Box(Vec3 size) {
  Builder b;
  const Vec3 h = size * 0.5f;
  // Each face: its normal and two in-plane axes with u x v = normal.
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const auto& f : faces) {
    const Vec3 n = f[0], u = f[1], v = f[2];
    const Vec3 centre = n * h;
    // Half sizes along the in-plane axes. For size (2, 4, 6) the +x face gets du = 3 and dv = 2,
    // and its texture coordinates run to 6 and 4, one per unit of length.
    const float du = glm::dot(glm::abs(u), h), dv = glm::dot(glm::abs(v), h);
    std::uint32_t corner[4];
    const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k)
      corner[k] = b.Add(centre + u * (su[k] * du) + v * (sv[k] * dv), n,
                        {(su[k] + 1.0f) * du, (sv[k] + 1.0f) * dv});
    b.Quad(corner[0], corner[1], corner[2], corner[3]);
  }
  return b.Finish();
}

std::shared_ptr<Mesh> MeshGenerator::Plane(Vec2 size) {
  Builder b;
  const Vec2 h = size * 0.5f;
  const std::uint32_t a = b.Add({-h.x, 0, -h.y}, kUp, {0, size.y});
  const std::uint32_t c = b.Add({h.x, 0, -h.y}, kUp, {size.x, size.y});
  const std::uint32_t d = b.Add({h.x, 0, h.y}, kUp, {size.x, 0});
  const std::uint32_t e = b.Add({-h.x, 0, h.y}, kUp, {0, 0});
  b.Quad(a, c, d, e);
  return b.Finish();
}

std::shared_ptr<Mesh> MeshGenerator::Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  const float y0 = -height * 0.5f, y1 = height * 0.5f;
  for (int i = 0; i <= segments; ++i) {
    const float t = 2.0f * kPi * i / segments;
    const Vec3 n{std::cos(t), 0.0f, std::sin(t)};
    const float u = static_cast<float>(i) / segments;
    b.Add(n * radius + Vec3{0, y0, 0}, n, {u, 0});
    b.Add(n * radius + Vec3{0, y1, 0}, n, {u, 1});
  }
  for (int i = 0; i < segments; ++i) {
    // Columns hold two vertices, bottom then top, so column 3 starts at 6 and its quad joins 6, 8,
    // 9 and 7.
    const std::uint32_t a = 2 * i;
    b.Quad(a, a + 2, a + 3, a + 1);
  }
  // The caps get vertices of their own, since their normals point along the axis. The sign of y
  // picks the normal, which needs a height above zero.
  for (float y : {y0, y1}) {
    const Vec3 n{0.0f, y > 0 ? 1.0f : -1.0f, 0.0f};
    const std::uint32_t centre = b.Add({0, y, 0}, n, {0.5f, 0.5f});
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    for (int i = 0; i < segments; ++i) {
      const float t = 2.0f * kPi * i / segments;
      b.Add({radius * std::cos(t), y, radius * std::sin(t)}, n, {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
    }
    for (int i = 0; i < segments; ++i) b.Triangle(centre, first + i, first + (i + 1) % segments);
  }
  return b.Finish();
}

std::shared_ptr<Mesh> MeshGenerator::Sphere(float radius, int segments, int rings, float cutBelow) {
  return RoundBody(radius, 0.0f, segments, rings, cutBelow);
}

std::shared_ptr<Mesh> MeshGenerator::Capsule(float radius, float height, int segments, int rings) {
  // height includes the domes: 2 with radius 0.5 gives a shift of 0.5. At twice the radius or less
  // the shift is 0 and a sphere comes out.
  return RoundBody(radius, std::max(0.0f, height * 0.5f - radius), segments, rings);
}

std::shared_ptr<Mesh> MeshGenerator::Torus(float radius, float tubeRadius, int segments, int tubeSegments) {
  segments = std::max(segments, 3);
  tubeSegments = std::max(tubeSegments, 3);
  Builder b;
  for (int i = 0; i <= segments; ++i) {
    const float u = 2.0f * kPi * i / segments;
    for (int j = 0; j <= tubeSegments; ++j) {
      const float v = 2.0f * kPi * j / tubeSegments;
      const Vec3 n{std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u)};
      const Vec3 centre{radius * std::cos(u), 0.0f, radius * std::sin(u)};
      b.Add(centre + n * tubeRadius, n, {static_cast<float>(i) / segments, static_cast<float>(j) / tubeSegments});
    }
  }
  // Seam vertices make a row one longer than tubeSegments: with 8, the quad at i = 1, j = 2 starts
  // from 11 and 20.
  const int row = tubeSegments + 1;
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < tubeSegments; ++j) {
      const std::uint32_t a = i * row + j, c = (i + 1) * row + j;
      b.Quad(a, c, c + 1, a + 1);
    }
  return b.Finish();
}

// Runs a Catmull-Rom curve through the points: the piece from p1 to p2 is shaped by the neighbours
// p0 and p3 and passes through p1 itself, so the original points are kept.
std::vector<Vec3> MeshGenerator::SmoothPath(const std::vector<Vec3>& path, int subdivisions) {
  if (subdivisions <= 0 || path.size() < 3) return path;
  std::vector<Vec3> out;
  const std::size_t n = path.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // Ends are mirrored so the curve leaves the first and last point straight.
    const Vec3 p0 = i > 0 ? path[i - 1] : 2.0f * path[0] - path[1];
    const Vec3 p1 = path[i], p2 = path[i + 1];
    const Vec3 p3 = i + 2 < n ? path[i + 2] : 2.0f * path[n - 1] - path[n - 2];
    for (int s = 0; s <= subdivisions; ++s) {
      // t stops short of 1 because the next piece starts there. Three points with 3 subdivisions
      // give t = 0, 0.25, 0.5 and 0.75 twice, then the last point: 9 in all.
      const float t = static_cast<float>(s) / (subdivisions + 1);
      const float t2 = t * t, t3 = t2 * t;
      out.push_back(0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                            (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3));
    }
  }
  out.push_back(path.back());
  return out;
}

std::vector<Vec3> MeshGenerator::LoopPath(float radius, float lateralShift, int segments) {
  segments = std::max(segments, 4);
  std::vector<Vec3> out;
  for (int i = 0; i <= segments; ++i) {
    const float t = static_cast<float>(i) / segments;
    const float a = 2.0f * kPi * t;
    // Starts at the origin heading along +x and comes back down moved sideways: radius 5 and shift
    // 3 pass the top at (0, 10, 1.5) and end at (0, 0, 3).
    out.push_back({radius * std::sin(a), radius * (1.0f - std::cos(a)), lateralShift * t});
  }
  return out;
}

std::vector<std::uint32_t> MeshGenerator::Triangulate(const std::vector<Vec2>& polygon) {
  std::vector<std::uint32_t> out;
  const std::size_t n = polygon.size();
  if (n < 3) return out;
  float area = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 a = polygon[i], b = polygon[(i + 1) % n];
    // Sums to twice the signed area, positive when the points run counter-clockwise; only the sign
    // is used.
    area += a.x * b.y - b.x * a.y;
  }
  std::vector<std::uint32_t> left(n);
  for (std::size_t i = 0; i < n; ++i) left[i] = static_cast<std::uint32_t>(area >= 0 ? i : n - 1 - i);
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  // Ear clipping on the counter-clockwise order; a polygon that folds over
  // itself stops early rather than looping for ever.
  std::size_t guard = 0;
  while (left.size() > 3 && guard < n * n) {
    bool clipped = false;
    for (std::size_t i = 0; i < left.size(); ++i) {
      const std::uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
      const Vec2 a = polygon[ia], b = polygon[ib], c = polygon[ic];
      if (cross(a, b, c) <= 0.0f) continue;  // reflex corner
      bool inside = false;
      for (std::uint32_t k : left) {
        if (k == ia || k == ib || k == ic) continue;
        const Vec2 p = polygon[k];
        if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      // In the unit square (0,0), (1,0), (1,1), (0,1) the first ear is 3, 0, 1, and the remaining
      // 1, 2, 3 is added after the loop.
      out.insert(out.end(), {ia, ib, ic});
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;
    ++guard;
  }
  // After an early stop more than three corners are left, and only the ears cut so far are
  // returned.
  if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
  return out;
}

std::shared_ptr<Mesh> MeshGenerator::Extrude(const std::vector<Vec2>& profile, const std::vector<Vec3>& rawPath,
                                             const ExtrudeOptions& options) {
  Builder b;
  std::vector<Vec3> path = SmoothPath(rawPath, options.pathSubdivisions);
  // Repeated points would give a zero-length segment, and normalising that yields NaN tangents.
  path.erase(std::unique(path.begin(), path.end(),
                         [](Vec3 a, Vec3 c) { return glm::distance(a, c) < 1e-6f; }),
             path.end());
  if (profile.size() < 2 || path.size() < 2) return b.Finish();

  // Frames along the path: tangents average the neighbouring segments; the up
  // vector is carried from point to point by the smallest turn (no twist).
  const std::size_t count = path.size();
  std::vector<Vec3> tangent(count), up(count), side(count);
  std::vector<float> along(count, 0.0f);
  for (std::size_t i = 0; i < count; ++i) {
    const Vec3 in = i > 0 ? glm::normalize(path[i] - path[i - 1]) : Vec3{0.0f};
    const Vec3 out = i + 1 < count ? glm::normalize(path[i + 1] - path[i]) : Vec3{0.0f};
    Vec3 t = in + out;
    // At an end point the missing segment counts as zero, so the other one sets the tangent. Where
    // the path doubles straight back the two cancel, and in is used.
    tangent[i] = glm::dot(t, t) > 1e-12f ? glm::normalize(t) : (glm::dot(in, in) > 0 ? in : out);
    if (i > 0) along[i] = along[i - 1] + glm::distance(path[i], path[i - 1]);
  }
  // Takes out the part of the up vector that lies along the path; if hardly anything is left, any
  // perpendicular will do.
  Vec3 u = options.up - tangent[0] * glm::dot(options.up, tangent[0]);
  up[0] = glm::dot(u, u) > 1e-8f ? glm::normalize(u) : AnyPerpendicular(tangent[0]);
  for (std::size_t i = 1; i < count; ++i) {
    Vec3 carried = FromToRotation(tangent[i - 1], tangent[i]) * up[i - 1];
    // Keeps rounding errors from building up along the path and tilting up towards the tangent.
    carried -= tangent[i] * glm::dot(carried, tangent[i]);
    up[i] = glm::dot(carried, carried) > 1e-8f ? glm::normalize(carried) : up[i - 1];
  }
  const bool fixedSide = glm::dot(options.side, options.side) > 1e-8f;
  for (std::size_t i = 0; i < count; ++i) {
    // A fixed side overrides the carried frame, except where the path runs along that side; there
    // the carried up vector is used.
    Vec3 s = fixedSide ? options.side - tangent[i] * glm::dot(options.side, tangent[i]) : Vec3{0.0f};
    if (glm::dot(s, s) > 1e-8f) {
      side[i] = glm::normalize(s);
      up[i] = glm::cross(side[i], tangent[i]);
    } else {
      side[i] = glm::normalize(glm::cross(tangent[i], up[i]));
    }
  }
  auto place = [&](std::size_t i, Vec2 q) { return path[i] + side[i] * q.x + up[i] * q.y; };

  const std::size_t points = profile.size();
  const std::size_t edges = options.closedProfile ? points : points - 1;
  float across = 0.0f;
  for (std::size_t k = 0; k < edges; ++k) {
    const Vec2 q0 = profile[k], q1 = profile[(k + 1) % points];
    const Vec2 e = q1 - q0;
    const float length = glm::length(e);
    if (length < 1e-7f) continue;
    // Points out of a counter-clockwise profile: its bottom edge from (0,0) to (2,0) gives (0,
    // -1). A clockwise one gets walls facing inwards.
    const Vec2 n2{e.y / length, -e.x / length};  // right of the walk
    // Edges share no vertices, so the corners of the profile stay sharp creases.
    const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
      const Vec3 n = side[i] * n2.x + up[i] * n2.y;
      const float v = along[i] * options.uvScale.y;
      b.Add(place(i, q0), n, {across * options.uvScale.x, v});
      b.Add(place(i, q1), n, {(across + length) * options.uvScale.x, v});
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
      const std::uint32_t a = first + static_cast<std::uint32_t>(2 * i);
      b.Quad(a, a + 1, a + 3, a + 2);
    }
    // Edges of 2 and 3 with uvScale.x at 0.5 cover u from 0 to 1 and from 1 to 2.5.
    across += length;
  }

  if (options.closedProfile && options.capEnds && points >= 3) {
    const std::vector<std::uint32_t> tris = Triangulate(profile);
    for (std::size_t end : {std::size_t{0}, count - 1}) {
      // Caps face away from the body, and Triangle winds by this normal, so one triangle list
      // serves both ends.
      const Vec3 n = end == 0 ? -tangent[0] : tangent[count - 1];
      const std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
      for (const Vec2& q : profile) b.Add(place(end, q), n, q * options.uvScale.x);
      for (std::size_t t = 0; t + 2 < tris.size(); t += 3) b.Triangle(first + tris[t], first + tris[t + 1], first + tris[t + 2]);
    }
  }
  return b.Finish();
}

}  // namespace stuntline
