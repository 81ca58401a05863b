#include "platform/physics/Broadphase.h"

#include <cstdint>
#include <new>
#include <utility>

#include "platform/physics/SlotBlocks.h"

namespace stuntline::physics_detail {

namespace {

// Bullet's own list of the proxies of one stage, newest first.
void ListAppend(btDbvtProxy* item, btDbvtProxy*& list) {
  item->links[0] = nullptr;
  item->links[1] = list;
  if (list) list->links[0] = item;
  list = item;
}

// Adds a pair between a proxy and each leaf it meets, as Bullet does for a proxy it inserts.
struct PairFinder : btDbvt::ICollide {
  btDbvtBroadphase* broadphase = nullptr;
  btDbvtProxy* proxy = nullptr;
  void Process(const btDbvtNode* leaf) override {
    if (leaf == proxy->leaf) return;
    broadphase->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(leaf->data), proxy);
    ++broadphase->m_newpairs;
  }
};

// Adds a pair for each two different leaves that meet, as Bullet's own tree collider does.
struct PairCollector : btDbvt::ICollide {
  btDbvtBroadphase* broadphase = nullptr;
  void Process(const btDbvtNode* a, const btDbvtNode* b) override {
    if (a == b) return;
    broadphase->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(a->data), static_cast<btDbvtProxy*>(b->data));
    ++broadphase->m_newpairs;
  }
};

// Nodes are made so that btDbvt can free and reuse them as its own: alone, or the next slot of a
// block taken for a whole tree.
btDbvtNode* NewNode(const SlotBlocks::Run& run = {}, std::size_t* next = nullptr) {
  void* memory = run.first ? run.at((*next)++) : btAlignedAlloc(sizeof(btDbvtNode), 16);
  auto* node = new (memory) btDbvtNode();
  node->parent = nullptr;
  node->childs[0] = node->childs[1] = nullptr;
  return node;
}

// Ten bits of each axis interleaved: neighbours in space are mostly neighbours in the order.
std::uint32_t Spread(std::uint32_t x) {
  x &= 0x3ffu;
  x = (x | (x << 16)) & 0x30000ffu;
  x = (x | (x << 8)) & 0x300f00fu;
  x = (x | (x << 4)) & 0x30c30c3u;
  x = (x | (x << 2)) & 0x9249249u;
  return x;
}

// And its removal from that list.
void ListRemove(btDbvtProxy* item, btDbvtProxy*& list) {
  if (item->links[0])
    item->links[0]->links[1] = item->links[1];
  else
    list = item->links[1];
  if (item->links[1]) item->links[1]->links[0] = item->links[0];
}

// The tree a proxy's leaf is in, as Bullet tells them apart.
int SetOf(const btDbvtProxy& proxy) { return proxy.stage == btDbvtBroadphase::STAGECOUNT ? 1 : 0; }

// Held proxies' leaves are left empty until they go into a tree.
bool IsHeld(const btDbvtProxy& proxy) { return proxy.leaf == nullptr; }

}  // namespace

Broadphase::~Broadphase() {
  Flush();
  // The proxy slots never handed out go back to their block.
  while (proxySlots_.first && nextProxySlot_ < kProxyRun) btAlignedFree(proxySlots_.at(nextProxySlot_++));
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                           int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) {
  // Proxies come from blocks of a run of them: a scene's colliders are made in a row.
  if (!proxySlots_.first || nextProxySlot_ == kProxyRun) {
    proxySlots_ = SlotBlocks::Take(kProxyRun, sizeof(btDbvtProxy));
    nextProxySlot_ = 0;
  }
  void* memory = proxySlots_.first ? proxySlots_.at(nextProxySlot_++) : btAlignedAlloc(sizeof(btDbvtProxy), 16);
  auto* proxy = new (memory) btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
  // Numbered at once, in the order made: pairs are keyed by these numbers.
  proxy->m_uniqueId = ++m_gid;
  proxy->leaf = nullptr;
  proxy->stage = m_stageCurrent;
  events_.push_back({proxy, false, {}});
  madeHeld_ = true;
  if (dispatcher) dispatcher_ = dispatcher;
  return proxy;
}

void Broadphase::Skip(const btVector3& aabbMin, const btVector3& aabbMax) {
  ++m_gid;
  events_.push_back({nullptr, false, btDbvtVolume::FromMM(aabbMin, aabbMax)});
}

void Broadphase::CountMet(int met) {
  if (met > 0) events_.push_back({nullptr, false, {}, false, met});
}

void Broadphase::destroyProxy(btBroadphaseProxy* absproxy, btDispatcher* dispatcher) {
  auto* proxy = static_cast<btDbvtProxy*>(absproxy);
  if (IsHeld(*proxy)) {
    // Removed before it went in: it goes in and out again in its turn. Its pairs, made then,
    // have never been looked at, so the pair cache's clean-up before this call had nothing to
    // do; and making or dropping a pair never reads the proxy's object, which is gone by then.
    proxy->stage = kRemoved;
    events_.push_back({proxy, true, {}});
    if (dispatcher) dispatcher_ = dispatcher;
    return;
  }
  if (madeHeld_) {
    // A held proxy must go in while this one is still in its tree, to meet it as it would have.
    Flush();
    btDbvtBroadphase::destroyProxy(absproxy, dispatcher);
    return;
  }
  // Bullet's own removal, but the leaf leaves its tree at the next look at the trees, with the
  // others removed since (in their order): a scene's teardown need not take each leaf out of a
  // tree that is going anyway. The pairs go now, as they would have.
  ListRemove(proxy, m_stageRoots[proxy->stage]);
  m_paircache->removeOverlappingPairsContainingProxy(proxy, dispatcher);
  m_needcleanup = true;
  events_.push_back({proxy, false, {}, true});
  if (dispatcher) dispatcher_ = dispatcher;
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
  Flush();
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
}

void Broadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                         const btVector3& aabbMin, const btVector3& aabbMax) {
  Flush();
  btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
}

void Broadphase::aabbTest(const btVector3& aabbMin, const btVector3& aabbMax, btBroadphaseAabbCallback& callback) {
  Flush();
  btDbvtBroadphase::aabbTest(aabbMin, aabbMax, callback);
}

void Broadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  Flush();
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
}

void Broadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
  const_cast<Broadphase*>(this)->Flush();
  btDbvtBroadphase::getBroadphaseAabb(aabbMin, aabbMax);
}

void Broadphase::resetPool(btDispatcher* dispatcher) {
  Flush();
  btDbvtBroadphase::resetPool(dispatcher);
}

void Broadphase::Flush() {
  if (events_.empty() || flushing_) return;
  flushing_ = true;
  std::size_t made = 0, left = 0;
  for (const Event& e : events_) {
    if (e.leftTree)
      ++left;
    else if (!e.destroyed && e.met < 0)
      ++made;
  }
  if (left >= kBatchBuild) {
    LeaveInBulk();
    std::erase_if(events_, [](const Event& e) { return e.leftTree; });
  }
  if (made >= kBatchBuild) {
    BuildBatch();
  } else {
    // What Bullet's createProxy and destroyProxy would have done, in the same order.
    for (const Event& e : events_) {
      if (e.met >= 0) {
        if (!m_deferedcollide) m_newpairs += e.met;
      } else if (!e.proxy) {
        CountSkipped(e.skipped);
      } else if (e.leftTree) {
        Leave(*e.proxy);
      } else if (e.destroyed) {
        btDbvtBroadphase::destroyProxy(e.proxy, dispatcher_);
      } else {
        Insert(*e.proxy);
      }
    }
  }
  events_.clear();
  madeHeld_ = false;
  flushing_ = false;
}

void Broadphase::Leave(btDbvtProxy& proxy) {
  m_sets[SetOf(proxy)].remove(proxy.leaf);
  btAlignedFree(&proxy);
}

void Broadphase::LeaveInBulk() {
  int leaving[2] = {0, 0};
  for (const Event& e : events_)
    if (e.leftTree) ++leaving[SetOf(*e.proxy)];
  bool whole[2];
  for (int set = 0; set < 2; ++set) whole[set] = leaving[set] == m_sets[set].m_leaves;
  for (const Event& e : events_) {
    if (!e.leftTree) continue;
    if (whole[SetOf(*e.proxy)])
      btAlignedFree(e.proxy);
    else
      Leave(*e.proxy);
  }
  for (int set = 0; set < 2; ++set)
    if (whole[set]) m_sets[set].clear();
}

void Broadphase::Insert(btDbvtProxy& proxy) {
  const btDbvtVolume volume = btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax);
  proxy.stage = m_stageCurrent;
  proxy.leaf = m_sets[0].insert(volume, &proxy);
  ListAppend(&proxy, m_stageRoots[m_stageCurrent]);
  if (!m_deferedcollide) FindPairs(proxy, volume);
}

void Broadphase::FindPairs(btDbvtProxy& proxy, const btDbvtVolume& volume) {
  PairFinder finder;
  finder.broadphase = this;
  finder.proxy = &proxy;
  m_sets[0].collideTV(m_sets[0].m_root, volume, finder);
  m_sets[1].collideTV(m_sets[1].m_root, volume, finder);
}

void Broadphase::CountSkipped(const btDbvtVolume& volume) {
  // Going in, the proxy would have counted each leaf it met; going out again, it would have
  // left its pairs (made and dropped at the end of the list, so the list is as before) and asked
  // for the clean-up of the next pass.
  struct Counter : btDbvt::ICollide {
    int met = 0;
    void Process(const btDbvtNode*) override { ++met; }
  } counter;
  if (!m_deferedcollide) {
    m_sets[0].collideTV(m_sets[0].m_root, volume, counter);
    m_sets[1].collideTV(m_sets[1].m_root, volume, counter);
    m_newpairs += counter.met;
  }
  m_needcleanup = true;
}

void Broadphase::BuildBatch() {
  // Proxies made and removed again within the batch never go in; statics go straight to the
  // tree of things at rest, where Bullet would move them two steps later one by one.
  std::vector<btDbvtProxy*> fixed, moving;
  for (const Event& e : events_) {
    if (!e.proxy) continue;
    if (e.leftTree) {
      Leave(*e.proxy);  // all of them came before any of the proxies made
    } else if (e.destroyed) {
      btAlignedFree(e.proxy);
    } else if (e.proxy->stage != kRemoved) {
      const auto* object = static_cast<const btCollisionObject*>(e.proxy->m_clientObject);
      (object && object->isStaticObject() ? fixed : moving).push_back(e.proxy);
    }
  }
  for (btDbvtProxy* proxy : fixed) {
    proxy->stage = STAGECOUNT;
    ListAppend(proxy, m_stageRoots[STAGECOUNT]);
  }
  for (btDbvtProxy* proxy : moving) {
    proxy->stage = m_stageCurrent;
    ListAppend(proxy, m_stageRoots[m_stageCurrent]);
  }
  btDbvtNode* fixedTree = BuildTree(fixed, 0.0f);
  // Moving leaves get the room Bullet's first step adds for contacts, so that step does not
  // take each of them out of the tree and put it back.
  btDbvtNode* movingTree = BuildTree(moving, kMovingRoom);
  btDbvtNode* const older[] = {m_sets[FIXED_SET].m_root, m_sets[DYNAMIC_SET].m_root};
  Join(fixedTree, FIXED_SET, fixed.size());
  Join(movingTree, DYNAMIC_SET, moving.size());
  if (!m_deferedcollide) {
    // Every new leaf against the older ones and the other new ones, a whole subtree at a time.
    PairCollector collector;
    collector.broadphase = this;
    btDbvt& tree = m_sets[DYNAMIC_SET];  // the walk reads no tree's own state
    auto collide = [&](btDbvtNode* a, btDbvtNode* b) {
      if (a && b) tree.collideTT(a, b, collector);
    };
    for (btDbvtNode* batch : {fixedTree, movingTree})
      for (btDbvtNode* old : older) collide(batch, old);
    // A course's statics never pair with each other: their filters say so, so their tree's
    // thousands of touching neighbours are not walked.
    if (MayPair(fixed)) collide(fixedTree, fixedTree);
    collide(movingTree, movingTree);
    collide(fixedTree, movingTree);
  }
  m_needcleanup = true;
}

bool Broadphase::MayPair(const std::vector<btDbvtProxy*>& proxies) {
  // Two proxies pair only if each one's group is in the other's mask.
  int groups = 0, masks = 0;
  for (const btDbvtProxy* proxy : proxies) {
    groups |= proxy->m_collisionFilterGroup;
    masks |= proxy->m_collisionFilterMask;
  }
  return (groups & masks) != 0;
}

btDbvtNode* Broadphase::BuildTree(const std::vector<btDbvtProxy*>& proxies, float room) {
  if (proxies.empty()) return nullptr;
  // The boxes read once into one array: the proxies lie scattered over the heap.
  struct Item {
    btDbvtVolume volume;
    std::uint32_t code = 0;
    std::uint32_t order = 0;
  };
  std::vector<Item> items(proxies.size());
  const btVector3 margin(room, room, room);
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (std::size_t i = 0; i < proxies.size(); ++i) {
    items[i].volume = btDbvtVolume::FromMM(proxies[i]->m_aabbMin - margin, proxies[i]->m_aabbMax + margin);
    items[i].order = static_cast<std::uint32_t>(i);
    const btVector3 centre = items[i].volume.Center();
    lo.setMin(centre);
    hi.setMax(centre);
  }
  const btVector3 extent = hi - lo;
  for (Item& item : items) {
    const btVector3 at = item.volume.Center() - lo;
    std::uint32_t cell[3];
    for (int axis = 0; axis < 3; ++axis) {
      const float t = extent[axis] > 0.0f ? at[axis] / extent[axis] : 0.0f;
      cell[axis] = t >= 0.0f && t <= 1.0f ? static_cast<std::uint32_t>(t * 1023.0f) : 0u;
    }
    item.code = Spread(cell[0]) | (Spread(cell[1]) << 1) | (Spread(cell[2]) << 2);
  }
  // Sorted by code, ties in creation order (so the tree does not depend on where proxies sit in
  // memory): the items come in creation order, and a stable radix sort keeps it among equal codes,
  // ten bits a pass, in time linear in their number.
  std::vector<Item> sorted(items.size());
  for (int shift = 0; shift < 30; shift += 10) {
    std::size_t start[1025] = {};
    for (const Item& item : items) ++start[((item.code >> shift) & 1023u) + 1];
    for (std::size_t digit = 1; digit < 1025; ++digit) start[digit] += start[digit - 1];
    for (const Item& item : items) sorted[start[(item.code >> shift) & 1023u]++] = item;
    items.swap(sorted);
  }

  // A leaf for each proxy and a node for each pair of neighbours: 2n - 1 in one block.
  const SlotBlocks::Run run = SlotBlocks::Take(2 * items.size() - 1, sizeof(btDbvtNode));
  std::size_t next = 0;
  std::vector<btDbvtNode*> level;
  level.reserve(items.size());
  for (const Item& item : items) {
    btDbvtNode* leaf = NewNode(run, &next);
    leaf->volume = item.volume;
    leaf->data = proxies[item.order];
    proxies[item.order]->leaf = leaf;
    level.push_back(leaf);
  }
  // Neighbours along the curve paired up, level by level: a balanced tree of spatial neighbours.
  while (level.size() > 1) {
    std::size_t up = 0;
    for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
      btDbvtNode* node = NewNode(run, &next);
      node->childs[0] = level[i];
      node->childs[1] = level[i + 1];
      Merge(level[i]->volume, level[i + 1]->volume, node->volume);
      level[i]->parent = level[i + 1]->parent = node;
      level[up++] = node;
    }
    if (level.size() % 2) level[up++] = level.back();
    level.resize(up);
  }
  return level.front();
}

void Broadphase::Join(btDbvtNode* subtree, int set, std::size_t leaves) {
  if (!subtree) return;
  btDbvt& tree = m_sets[set];
  if (tree.m_root) {
    btDbvtNode* node = NewNode();
    node->childs[0] = tree.m_root;
    node->childs[1] = subtree;
    Merge(tree.m_root->volume, subtree->volume, node->volume);
    tree.m_root->parent = subtree->parent = node;
    tree.m_root = node;
  } else {
    tree.m_root = subtree;
  }
  tree.m_leaves += static_cast<int>(leaves);
}

}  // namespace stuntline::physics_detail
