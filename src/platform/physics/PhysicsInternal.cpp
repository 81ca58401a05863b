/*
 * Works out world poses, fills compound shapes in bulk, speeds up the removal of rigid bodies and
 * builds rotation bases around an axis. The two addRigidBody overrides let Bullet add the body and
 * then record its list place in user index 3. The removal trusts that index only after checking it
 * against the list, so nothing else may use it.
 */
#include "platform/physics/PhysicsInternal.h"

#include <cstddef>

namespace stuntline::physics_detail {

PoseScale WorldPoseScale(const Object& object) {
  PoseScale local{{object.localPosition(), object.localRotation()}, object.localScale()};
  const Object* parent = object.parent();
  if (!parent) return local;
  const PoseScale up = WorldPoseScale(*parent);
  PoseScale out;
  // Scale, then turn, then shift: a parent at (10, 0, 0) with scale 2 and no turn puts a local (1,
  // 0, 0) at (12, 0, 0).
  out.pose.position = up.pose.position + up.pose.rotation * (up.scale * local.pose.position);
  out.pose.rotation = glm::normalize(up.pose.rotation * local.pose.rotation);
  // Scales multiply per axis, so the skew of a turned child under an unevenly scaled parent is not
  // represented.
  out.scale = up.scale * local.scale;
  return out;
}

void CompoundShape::AddChildren(int count, const btTransform* frames, btCollisionShape* const* shapes) {
  btDbvt* tree = m_dynamicAabbTree;
  if (count < kShallowTree || !tree) {
    for (int i = 0; i < count; ++i) addChildShape(frames[i], shapes[i]);
    return;
  }
  const int first = getNumChildShapes();
  // With no tree set, addChildShape only appends to the child array; the boxes are inserted below.
  m_dynamicAabbTree = nullptr;
  for (int i = 0; i < count; ++i) addChildShape(frames[i], shapes[i]);
  m_dynamicAabbTree = tree;
  // The tree puts each box by the nearest it already holds: children in a row, put in their
  // order, grow it as deep as the row is long (and each one costs its depth). Taken in
  // bit-reversed order, each one halves a gap the earlier ones left, and it stays shallow.
  int bits = 0;
  while ((1 << bits) < count) ++bits;
  // For count 300, bits is 9 and k runs to 511: k = 1 gives 256, k = 2 gives 128, and k = 3 gives
  // 384, which is skipped as past the end.
  for (unsigned k = 0; k < (1u << bits); ++k) {
    unsigned reversed = 0;
    for (int b = 0; b < bits; ++b) reversed |= ((k >> b) & 1u) << (bits - 1 - b);
    if (reversed >= static_cast<unsigned>(count)) continue;
    const int index = first + static_cast<int>(reversed);
    btCompoundShapeChild& child = m_children[index];
    btVector3 lo, hi;
    child.m_childShape->getAabb(child.m_transform, lo, hi);
    // The node carries the child's array index, as Bullet's own insertion does.
    child.m_node = tree->insert(btDbvtVolume::FromMM(lo, hi), reinterpret_cast<void*>(static_cast<std::size_t>(index)));
  }
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  NoteAdded(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  NoteAdded(body);
}

void DynamicsWorld::NoteAdded(btRigidBody* body) {
  const int last = m_nonStaticRigidBodies.size() - 1;
  // Bullet appends only non-static bodies to this list, so a static one gets -1 and is later
  // removed Bullet's way.
  body->setUserIndex3(last >= 0 && m_nonStaticRigidBodies[last] == body ? last : -1);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  const int slot = body->getUserIndex3();
  if (slot < 0 || slot >= m_nonStaticRigidBodies.size() || m_nonStaticRigidBodies[slot] != body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    return;
  }
  body->setUserIndex3(-1);
  m_nonStaticRigidBodies.removeAtIndex(slot);
  // removeAtIndex swaps the last body into the gap: taking slot 1 of 5 moves the body from slot 4
  // there, so its index must follow.
  if (slot < m_nonStaticRigidBodies.size()) m_nonStaticRigidBodies[slot]->setUserIndex3(slot);
  // Called on the base class by name, because the dynamics world's own version would lead back
  // into removeRigidBody.
  btCollisionWorld::removeCollisionObject(body);
}

btMatrix3x3 AxisBasis(Vec3 axis, Vec3 hint, int slot) {
  Vec3 main = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(1.0f, 0.0f, 0.0f);
  Vec3 second = hint - main * glm::dot(hint, main);
  // A hint that is zero or parallel to the axis leaves nothing to normalise, so a world axis well
  // away from main replaces it.
  if (glm::length(second) < 1e-4f) {
    const Vec3 other = std::abs(main.y) < 0.9f ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
    second = other - main * glm::dot(other, main);
  }
  second = glm::normalize(second);
  const Vec3 third = glm::cross(main, second);
  // Columns in the order the slot asks for, kept right-handed.
  Vec3 cols[3];
  // The cyclic shift keeps the handedness: axis (0, 0, 2), hint (1, 0, 1) and slot 2 give z in
  // column 2, x in column 0 and y in column 1, the identity.
  cols[slot % 3] = main;
  cols[(slot + 1) % 3] = second;
  cols[(slot + 2) % 3] = third;
  return btMatrix3x3(cols[0].x, cols[1].x, cols[2].x, cols[0].y, cols[1].y, cols[2].y, cols[0].z, cols[1].z, cols[2].z);
}

}  // namespace stuntline::physics_detail
