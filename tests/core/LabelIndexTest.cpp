// The name and tag look-ups against a plain walk over every object, through a
// long seeded mix of creations, renames, re-tags, activations, destructions and
// scene-sized purges: enough labels that the index's table grows, its runs of
// neighbouring slots are cut in the middle, and lists lose their first, last
// and middle objects.
#include <gtest/gtest.h>

#include <random>

#include "TestClasses.h"

namespace stuntline::test {
namespace {

Object* WalkFind(Engine& engine, const std::string& name) {
  for (Object* o : engine.objects())
    if (o->name() == name && o->activeInHierarchy() && !o->destroyPending()) return o;
  return nullptr;
}

std::vector<Object*> WalkTagged(Engine& engine, const std::string& tag) {
  std::vector<Object*> out;
  for (Object* o : engine.objects())
    if (o->tag() == tag && o->activeInHierarchy() && !o->destroyPending()) out.push_back(o);
  return out;
}

TEST(LabelIndexTest, LookUpsAgreeWithAWalkOverEveryObjectThroughAnyMixOfChanges) {
  auto engine = MakeEngine();
  std::mt19937 rng(7);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  // Many names so the table grows and its probe runs collide; few tags so the lists grow long.
  auto name = [&] { return pick(3) ? "N" + std::to_string(pick(150)) : std::string("Twin"); };
  auto tag = [&] { return std::string(pick(4) ? "T" : "U") + std::to_string(pick(3)); };
  std::vector<Ref<Object>> made;
  auto any = [&]() -> Object* {
    for (int tries = 0; tries < 8 && !made.empty(); ++tries)
      if (Object* o = made[pick(static_cast<int>(made.size()))].Get()) return o;
    return nullptr;
  };
  int checked = 0;
  std::size_t peak = 0;
  auto check = [&](const std::string& n, const std::string& t) {
    ASSERT_EQ(engine->Find(n), WalkFind(*engine, n)) << n;
    ASSERT_EQ(engine->FindObjectsWithTag(t), WalkTagged(*engine, t)) << t;
    ++checked;
  };
  for (int step = 0; step < 3000; ++step) {
    const int op = pick(100);
    if (op < 35) {
      Object* parent = pick(3) ? nullptr : any();
      Object& o = engine->CreateObject(name(), parent);
      if (pick(2)) o.SetTag(tag());
      made.emplace_back(&o);
    } else if (Object* o = any(); o && op < 55) {
      o->SetName(name());
    } else if (o && op < 70) {
      o->SetTag(tag());
    } else if (o && op < 80) {
      o->SetActive(!o->activeSelf());
    } else if (o && op < 95) {
      engine->Destroy(*o);
    } else if (op < 99 || engine->objects().size() < 200) {
      engine->Frame(0.02);
    } else {
      // Most objects at once: the index is dropped and built again at the next look-up.
      for (Object* r : engine->RootObjects(false))
        if (pick(8)) engine->Destroy(*r);
      engine->Frame(0.02);
    }
    peak = std::max(peak, engine->objects().size());
    check(name(), tag());
    if (step % 500 == 499)
      for (int n = 0; n < 150; ++n) check("N" + std::to_string(n), "T" + std::to_string(n % 3));
  }
  EXPECT_EQ(checked, 3000 + 6 * 150);
  EXPECT_GT(peak, 200u);  // the mix kept a crowd to look through
}

}  // namespace
}  // namespace stuntline::test
