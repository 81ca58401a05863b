// The broadphase inside the physics module: a proxy skipped (made and destroyed
// again before anything looked) leaves the trees and the pair bookkeeping as the
// two calls would have, and the blocks a large build takes go back when the tree
// goes.
#include <gtest/gtest.h>

#include <vector>

#include "platform/physics/Broadphase.h"
#include "platform/physics/SlotBlocks.h"

namespace stuntline::physics_detail {
namespace {

btVector3 V(float x, float y, float z) { return btVector3(x, y, z); }

// Unit boxes along x, 1.5 m apart, so each touches none of the others.
void AddRow(Broadphase& bp, int count) {
  for (int i = 0; i < count; ++i) {
    const float x = 1.5f * static_cast<float>(i);
    bp.createProxy(V(x, 0, 0), V(x + 1, 1, 1), BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, nullptr);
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
    Broadphase made, skipped;
    for (Broadphase* bp : {&made, &skipped}) {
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
    auto* nextMade = made.createProxy(V(0, 0, 0), V(1, 1, 1), BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, nullptr);
    auto* nextSkipped = skipped.createProxy(V(0, 0, 0), V(1, 1, 1), BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, nullptr);
    EXPECT_EQ(nextSkipped->m_uniqueId, nextMade->m_uniqueId);
  }
}

TEST(BroadphaseTest, BlocksOfATreeBuiltAtOnceGoBackWhenItsProxiesGo) {
  const std::size_t before = SlotBlocks::liveBlocks();
  {
    Broadphase bp;
    std::vector<btBroadphaseProxy*> proxies;
    for (int i = 0; i < 2 * static_cast<int>(Broadphase::kBatchBuild); ++i) {
      const float x = 1.5f * static_cast<float>(i);
      proxies.push_back(bp.createProxy(V(x, 0, 0), V(x + 1, 1, 1), BOX_SHAPE_PROXYTYPE, nullptr, 1, -1, nullptr));
    }
    bp.Flush();  // one balanced build: its nodes and the proxies in blocks
    EXPECT_GT(SlotBlocks::liveBlocks(), before);
    EXPECT_EQ(bp.m_sets[0].m_leaves, static_cast<int>(proxies.size()));
    // With one proxy left, its block is still in use.
    for (std::size_t i = 0; i + 1 < proxies.size(); ++i) bp.destroyProxy(proxies[i], nullptr);
    EXPECT_GT(SlotBlocks::liveBlocks(), before);
    bp.destroyProxy(proxies.back(), nullptr);
  }
  EXPECT_EQ(SlotBlocks::liveBlocks(), before);
}

}  // namespace
}  // namespace stuntline::physics_detail
