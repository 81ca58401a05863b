#pragma once
// Inside the physics module only: Bullet's two-tree broadphase, with proxies
// made in a row held back until something looks at the trees.
//
// Bullet inserts each new proxy into its tree at once, descending by proximity;
// a scene's objects arrive in rows, and sorted arrivals grow a tree as deep as
// the row is long, so a large scene's load and first step cost far more than its
// size. Here new proxies wait; the next call that reads or changes the trees
// first puts them in. A small batch is put in one by one, exactly as Bullet would
// have at each creation (the same trees, the same pairs in the same order, so a
// normal scene's simulation is unchanged to the bit). A large batch is built as
// balanced subtrees, sorted along a space-filling curve, joined to the trees.
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/SlotBlocks.h"

#include <cstddef>
#include <vector>

namespace stuntline::physics_detail {

class Broadphase : public btDbvtBroadphase {
 public:
  /// From this many proxies held at once, the balanced build replaces the one-by-one insertion.
  static constexpr std::size_t kBatchBuild = 1024;

  Broadphase() = default;
  ~Broadphase() override;
  Broadphase(const Broadphase&) = delete;
  Broadphase& operator=(const Broadphase&) = delete;

  /// Put the held proxies into the trees now.
  void Flush();
  /// In place of a proxy made and destroyed again at once, before anything looked at the trees:
  /// nothing goes in, but the proxy's number is used up and the pairs its box would have met
  /// are counted, as the two calls would have done.
  void Skip(const btVector3& aabbMin, const btVector3& aabbMax);
  /// Meetings that proxies skipped or made later would have counted with each other, had they
  /// been in the trees together: counted in their turn, as the meetings of a proxy put in.
  void CountMet(int met);

  btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                 int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
               btDispatcher* dispatcher) override;
  void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
               const btVector3& aabbMin, const btVector3& aabbMax) override;
  void aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) override;
  void calculateOverlappingPairs(btDispatcher* dispatcher) override;
  void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
  void resetPool(btDispatcher* dispatcher) override;

 private:
  // A proxy made, or a held one removed again, in the order they came; without a proxy, one
  // skipped, with its box; leftTree, a proxy destroyed whose leaf is still to leave its tree.
  struct Event {
    btDbvtProxy* proxy = nullptr;
    bool destroyed = false;
    btDbvtVolume skipped;
    bool leftTree = false;
    int met = -1;  // a count of meetings alone, without a proxy or a box
  };

  void Insert(btDbvtProxy& proxy);
  void FindPairs(btDbvtProxy& proxy, const btDbvtVolume& volume);
  void CountSkipped(const btDbvtVolume& volume);
  /// Take a destroyed proxy's leaf out of its tree and free the proxy.
  void Leave(btDbvtProxy& proxy);
  /// Many leaves leaving at once: a tree that loses all its leaves goes whole.
  void LeaveInBulk();
  void BuildBatch();
  /// A balanced tree over the proxies' boxes, each grown by `room` on every side.
  btDbvtNode* BuildTree(const std::vector<btDbvtProxy*>& proxies, float room);
  void Join(btDbvtNode* subtree, int set, std::size_t leaves);
  /// Whether any two of these proxies' filters let them pair.
  static bool MayPair(const std::vector<btDbvtProxy*>& proxies);

  // A held proxy removed again: its turn to go in is skipped in a balanced build.
  static constexpr int kRemoved = -1;
  // Bullet widens a body's box by its contact threshold at the first step; this covers it.
  static constexpr float kMovingRoom = 0.05f;

  // Proxies taken from a block at a time.
  static constexpr std::size_t kProxyRun = 256;
  SlotBlocks::Run proxySlots_;
  std::size_t nextProxySlot_ = 0;

  std::vector<Event> events_;
  btDispatcher* dispatcher_ = nullptr;
  bool flushing_ = false;
  bool madeHeld_ = false;  // a proxy made since the last flush
};

}  // namespace stuntline::physics_detail
