// The physics module's table of watched objects: after any mix of filing and
// forgetting, every object is found exactly when it was filed and not since
// forgotten, with what was stored for it.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/physics/WatchTable.h"

namespace stuntline::physics_detail {
namespace {

TEST(WatchTableTest, FindsWhatAPlainMapFindsAfterSeededChanges) {
  // Objects a cache line apart, as they sit; a few hundred of them keep the table crowded enough
  // that runs of neighbours form, grow and close up again as entries go.
  alignas(64) static unsigned char arena[64 * 600];
  std::vector<const Object*> objects;
  for (int i = 0; i < 600; ++i) objects.push_back(reinterpret_cast<const Object*>(arena + 64 * i));

  WatchTable table;
  std::unordered_map<const Object*, int> plain;
  std::mt19937 random(18);
  for (int step = 0; step < 20000; ++step) {
    const Object* o = objects[random() % (step < 10000 ? objects.size() : objects.size() / 3)];
    if (random() % 3 != 0) {
      table[o].below += 1;
      plain[o] += 1;
    } else {
      table.Erase(o);
      plain.erase(o);
    }
    if (step % 97 == 0) {
      ASSERT_EQ(table.size(), plain.size()) << "step " << step;
      for (std::size_t i = 0; i < objects.size(); ++i) {
        const WatchTable::Watched* found = table.Find(objects[i]);
        const auto it = plain.find(objects[i]);
        ASSERT_EQ(found != nullptr, it != plain.end()) << "step " << step << ", object " << i;
        if (found) {
          ASSERT_EQ(found->below, it->second) << "step " << step << ", object " << i;
        }
      }
      std::size_t visited = 0;
      table.ForEach([&](const Object* each, WatchTable::Watched& w) {
        ++visited;
        EXPECT_EQ(w.below, plain.at(each));
      });
      ASSERT_EQ(visited, plain.size());
    }
  }
  EXPECT_GT(plain.size(), 50u);  // the mix left a crowd behind, not an empty table
}

}  // namespace
}  // namespace stuntline::physics_detail
