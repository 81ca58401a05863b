// The broadphase inside the physics module: a proxy skipped (made and destroyed
// again before anything looked) leaves the trees and the pair bookkeeping as the
// two calls would have, a large build orders its leaves in space with ties in
// creation order, and the blocks a large build takes go back when the tree goes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/physics/Broadphase.h"
#include "platform/physics/SlotBlocks.h"

namespace stuntline::physics_detail {
namespace {

btVector3 V(float x, float y, float z) { return btVector3(x, y, z); }

// A broadphase whose proxies go with it, as a world removes its objects before it goes.
struct OwningBroadphase : Broadphase {
  std::vector<btBroadphaseProxy*> proxies;
  ~OwningBroadphase() override {
    for (btBroadphaseProxy* proxy : proxies) destroyProxy(proxy, nullptr);
  }
  btBroadphaseProxy* Add(const btVector3& lo, const btVector3& hi) {
    proxies.push_back(createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, nullptr));
    return proxies.back();
  }
};

// Unit boxes along x, 1.5 m apart, so each touches none of the others.
void AddRow(OwningBroadphase& bp, int count) {
  for (int i = 0; i < count; ++i) {
    const float x = 1.5f * static_cast<float>(i);
    bp.Add(V(x, 0, 0), V(x + 1, 1, 1));
  }
}

TEST(BroadphaseTest, SkippedProxyLeavesWhatMakingAndDestroyingItWould) {
  struct Case {
    const char* name;
    btVector3 lo, hi;
    bool heldBefore;  // the row still held when the proxy comes and goes
    int meets;        // boxes of the row it touches
  };
  const Case cases[] = {
      {"meeting nothing", V(0, 5, 0), V(1, 6, 1), false, 0},
      {"meeting two", V(1.2f, 0.5f, 0), V(4.2f, 2, 1), false, 2},
      {"meeting two still held", V(1.2f, 0.5f, 0), V(4.2f, 2, 1), true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OwningBroadphase made, skipped;
    for (OwningBroadphase* bp : {&made, &skipped}) {
      AddRow(*bp, 6);
      if (!c.heldBefore) bp->Flush();
      bp->m_newpairs = 1;
      bp->m_needcleanup = false;
    }
    made.destroyProxy(made.createProxy(c.lo, c.hi, BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, nullptr), nullptr);
    skipped.Skip(c.lo, c.hi);
    made.Flush();
    skipped.Flush();
    EXPECT_EQ(made.m_newpairs, 1 + c.meets);
    EXPECT_EQ(skipped.m_newpairs, made.m_newpairs);
    EXPECT_EQ(skipped.m_needcleanup, made.m_needcleanup);
    EXPECT_EQ(skipped.m_sets[0].m_leaves, made.m_sets[0].m_leaves);
    EXPECT_EQ(skipped.getOverlappingPairCache()->getNumOverlappingPairs(),
              made.getOverlappingPairCache()->getNumOverlappingPairs());
    // The next proxy gets the same number either way.
    EXPECT_EQ(skipped.Add(V(0, 0, 0), V(1, 1, 1))->m_uniqueId, made.Add(V(0, 0, 0), V(1, 1, 1))->m_uniqueId);
  }
}

TEST(BroadphaseTest, LargeBuildLaysLeavesOutInSpaceWithTiesInCreationOrder) {
  // Made right to left, four boxes at each place, over more places than one sorting digit holds.
  constexpr int kPlaces = 512, kEach = 4;
  static_assert(kPlaces * kEach >= static_cast<int>(Broadphase::kBatchBuild));
  OwningBroadphase bp;
  for (int place = kPlaces - 1; place >= 0; --place)
    for (int k = 0; k < kEach; ++k) {
      const float x = 3.0f * static_cast<float>(place);
      bp.Add(V(x, 0, 0), V(x + 1, 1, 1));
    }
  bp.Flush();
  std::vector<const btBroadphaseProxy*> leaves;
  std::function<void(const btDbvtNode*)> walk = [&](const btDbvtNode* node) {
    if (node->isleaf()) {
      leaves.push_back(static_cast<const btBroadphaseProxy*>(node->data));
      return;
    }
    walk(node->childs[0]);
    walk(node->childs[1]);
  };
  ASSERT_NE(bp.m_sets[0].m_root, nullptr);
  walk(bp.m_sets[0].m_root);
  ASSERT_EQ(leaves.size(), bp.proxies.size());
  for (std::size_t i = 1; i < leaves.size(); ++i) {
    SCOPED_TRACE(i);
    const float before = leaves[i - 1]->m_aabbMin.x(), at = leaves[i]->m_aabbMin.x();
    ASSERT_LE(before, at);
    if (before == at) {
      ASSERT_LT(leaves[i - 1]->m_uniqueId, leaves[i]->m_uniqueId);
    }
  }
}

TEST(BroadphaseTest, BlocksOfATreeBuiltAtOnceGoBackWhenItsProxiesGo) {
  const std::size_t before = SlotBlocks::liveBlocks();
  {
    OwningBroadphase bp;
    AddRow(bp, 2 * static_cast<int>(Broadphase::kBatchBuild));
    bp.Flush();  // one balanced build: its nodes and the proxies in blocks
    EXPECT_GT(SlotBlocks::liveBlocks(), before);
    EXPECT_EQ(bp.m_sets[0].m_leaves, static_cast<int>(bp.proxies.size()));
    // With one proxy left, its block is still in use.
    for (; bp.proxies.size() > 1; bp.proxies.pop_back()) bp.destroyProxy(bp.proxies.back(), nullptr);
    EXPECT_GT(SlotBlocks::liveBlocks(), before);
  }  // the last proxy goes with the broadphase
  EXPECT_EQ(SlotBlocks::liveBlocks(), before);
}

}  // namespace
}  // namespace stuntline::physics_detail
