// What a course's pickups, props, progress bar and checkpoints do when the
// bike meets them.
#include "LevelTestKit.h"
#include "bike/BikeController.h"
#include "level/CoinScript.h"
#include "level/LevelNavigation.h"
#include "level/Rotation.h"
#include "level/SavePoint.h"
#include "level/StarScript.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Slider.h"
#include "state/GlobalVariable.h"
#include "state/PrefKeys.h"

namespace stuntline::test {
namespace {

// Builds small courses in code, calls the scripts' trigger methods directly with a tagged collider
// instead of simulating contact, and runs frames so that set-up, updates and deferred destruction
// happen. The bike has to exist before the first frame of a test that reads the progress bar,
// which measures from it. Results are read from scene objects, from statics such as
// GlobalVariable::LevelpikCoin and BikeController::crash, and from the stored preferences.
// Checkpoints builds on the same helpers.
class CoursePieces : public LevelFixture {
 protected:
  // A bike stand-in: a root with BikeController and its body as child 2, at x.
  Object& MakeBike(float x) {
    Object& root = Make("Bike");
    root.SetTag("Player");
    root.AddComponent<BikeController>()->SetEnabled(false);  // a stand-in: nothing of its own runs
    // The two forks fill child places 0 and 1, so that the body, whose position stands for the
    // bike's, lands at index 2.
    Make("FrontFork", &root);
    Make("RearFork", &root);
    Make("Body", &root).SetPosition(Vec3(x, 1, 0));
    return root;
  }
  // A course's progress bar: end point at 100 m, stars at 25, 50 and 75 m, two bombs.
  LevelNavigation& MakeNavigation(float endX = 100) {
    // A test passes endX = 0 to put the end point on the bike's start. The references are filled
    // in before the first frame, when the navigation measures the course.
    auto* nav = Make("Navigation").AddComponent<LevelNavigation>();
    Object& end = Make("EndPoint");
    end.SetPosition(Vec3(endX, 1, 0));
    nav->EndPoint = Ref<Object>(&end);
    Object& bar = Make("Progress");
    bar.AddComponent<RectTransform>();
    bar.AddComponent<Slider>();
    nav->LevelNev = Ref<Object>(&bar);
    Ref<Object>* stars[] = {&nav->Star1, &nav->Star2, &nav->Star3};
    Ref<RectTransform>* markers[] = {&nav->StarR1, &nav->StarR2, &nav->StarR3};
    for (int s = 0; s < 3; ++s) {
      Object& star = Make(std::to_string(s + 1));
      // With s counting from 0, the stars named "1", "2" and "3" stand at 25, 50 and 75 m.
      star.SetPosition(Vec3(25.0f * (s + 1), 1, 0));
      *stars[s] = Ref<Object>(&star);
      *markers[s] = Ref<RectTransform>(Make("Marker", &bar).AddComponent<RectTransform>());
    }
    for (int b = 0; b < 2; ++b) {
      Object& bomb = Make("Bomb");
      // The renderer starts disabled, as on a bomb that has gone off, so BombReset has something
      // visible to restore.
      bomb.AddComponent<MeshRenderer>()->SetEnabled(false);
      Make("Blast", &bomb);
      nav->Bomb.push_back(Ref<Object>(&bomb));
    }
    return *nav;
  }
  // A star pickup with its sound, burst, look and sphere.
  StarScript& MakeStar(const std::string& name) {
    // The star stays dormant until its sphere, sound, burst and look are attached, so the script
    // does not start on a half-built object. The look has to be child 0, where the tests check it.
    Object& star = engine->CreateDormant(name, nullptr);
    star.AddComponent<SphereCollider>()->SetTrigger(true);
    star.AddComponent<AudioSource>();
    star.AddComponent<ParticleSystem>()->playOnAwake = false;
    engine->CreateDormant("Look", &star);
    auto* script = star.AddComponent<StarScript>();
    engine->Announce(star);
    return *script;
  }
  static float Bar(const LevelNavigation& nav) { return nav.LevelNev->GetComponent<Slider>()->value; }
};

TEST_F(CoursePieces, TheProgressBarRunsFromTwoAndPlacesAMarkerForEachStar) {
  MakeBike(0);
  LevelNavigation& nav = MakeNavigation();
  Frames(1);
  EXPECT_FLOAT_EQ(nav.Distance, 100);
  EXPECT_FLOAT_EQ(nav.LevelNev->GetComponent<Slider>()->maxValue, 100);
  EXPECT_FLOAT_EQ(Bar(nav), 2) << "the offset is added at the start";
  // The bike starts at 0 and the end is at 100 m, so the star at 25 m is 25 percent of the way and
  // its marker goes to 4 x 25 = 100.
  const float expected[] = {100, 200, 300};  // 4 x the percentage of the way
  const Ref<RectTransform>* markers[] = {&nav.StarR1, &nav.StarR2, &nav.StarR3};
  for (int s = 0; s < 3; ++s) EXPECT_FLOAT_EQ((*markers[s])->anchoredPosition.x, expected[s]) << s + 1;
  // The navigation found the bike's body by itself in the first frame. Moving it to 60 m gives 60
  // covered plus the offset of 2, hence 62 below.
  nav.Player->SetPosition(Vec3(60, 1, 0));
  Frames(1);
  EXPECT_FLOAT_EQ(Bar(nav), 62);
}

TEST_F(CoursePieces, AnEndPointOnTheStartLeavesTheBarAndMarkersAtZero) {
  MakeBike(0);
  LevelNavigation& nav = MakeNavigation(0);
  // A course of length 0 would make the percentage a division by zero. Two frames cover the update
  // after set-up as well, and the bar stays at 0 without the offset of 2.
  Frames(2);
  EXPECT_FLOAT_EQ(nav.Distance, 0);
  EXPECT_FLOAT_EQ(Bar(nav), 0);
  EXPECT_FLOAT_EQ(nav.s2a, 0);
  EXPECT_FLOAT_EQ(nav.StarR2->anchoredPosition.x, 0);
}

TEST_F(CoursePieces, CoinDisbleHidesOneMarkerAndBombResetMendsEveryBomb) {
  MakeBike(0);
  LevelNavigation& nav = MakeNavigation();
  Frames(1);
  // The rows add up, since a hidden marker is not shown again: 0 and 4 match no marker, 2 hides
  // the second, and 3 then leaves just the first.
  const struct {
    int no;
    bool first, second, third;
  } cases[] = {{0, true, true, true}, {4, true, true, true}, {2, true, false, true}, {3, true, false, false}};
  for (const auto& c : cases) {
    nav.CoinDisble(c.no);
    EXPECT_EQ(nav.StarR1->object().activeSelf(), c.first) << c.no;
    EXPECT_EQ(nav.StarR2->object().activeSelf(), c.second) << c.no;
    EXPECT_EQ(nav.StarR3->object().activeSelf(), c.third) << c.no;
  }
  for (const Ref<Object>& bomb : nav.Bomb) bomb->GetChild(0)->SetActive(true);  // blown up
  // A mended bomb has its renderer on and its blast child off. The loop above switched the blasts
  // on so that both halves of the reset can be seen.
  nav.BombReset();
  for (const Ref<Object>& bomb : nav.Bomb) {
    EXPECT_TRUE(bomb->GetComponent<MeshRenderer>()->enabled());
    EXPECT_FALSE(bomb->GetChild(0)->activeSelf());
  }
}

TEST_F(CoursePieces, AStarIsCollectedOnceAndNotAfterACrash) {
  MakeBike(0);
  LevelNavigation& nav = MakeNavigation();
  StarScript& star = MakeStar("2");
  Collider& wheel = Toucher("Wheel");
  Frames(1);
  // The crash row must come first because it leaves the star uncollected, sphere included, for the
  // row that collects it. Its sound setting is on, so the silence there comes from the crash and
  // not from the preference.
  const struct {
    const char* name;
    bool crash;
    int sound;
    int pickups;
    bool marker, look, sphere, playing;
  } cases[] = {
      {"after a crash", true, 1, 0, true, true, true, false},
      {"with sound off", false, 0, 1, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalVariable::LevelpikCoin = 0;
    BikeController::crash = c.crash;
    prefs->SetInt(PrefKeys::kSound, c.sound);
    star.OnTriggerEnter(wheel);
    star.OnTriggerEnter(wheel);  // a second collider in the same step
    // The frame lets the removal of the sphere take effect before the test looks for it.
    Frames(1);
    EXPECT_EQ(GlobalVariable::LevelpikCoin, c.pickups);
    EXPECT_EQ(nav.StarR2->object().activeSelf(), c.marker);
    EXPECT_EQ(star.object().GetChild(0)->activeSelf(), c.look);
    EXPECT_EQ(star.object().GetComponent<SphereCollider>() != nullptr, c.sphere);
    EXPECT_EQ(star.object().GetComponent<AudioSource>()->isPlaying(), c.playing);
    EXPECT_EQ(star.object().GetComponent<ParticleSystem>()->isPlaying(), !c.crash) << "the burst always plays";
  }
  EXPECT_FALSE(star.object().destroyPending()) << "the star stays for its sound and burst";
}

TEST_F(CoursePieces, TheStarSoundPlaysWithSoundOn) {
  MakeBike(0);
  MakeNavigation();
  StarScript& star = MakeStar("1");
  Frames(1);
  // The preference is read at the touch, so setting it after the star's first frame is early
  // enough.
  prefs->SetInt(PrefKeys::kSound, 1);
  star.OnTriggerEnter(Toucher("Wheel"));
  EXPECT_TRUE(star.object().GetComponent<AudioSource>()->isPlaying());
}

TEST_F(CoursePieces, StarsAlreadyCountedInThisRunStayHiddenAndABadNameIsIgnored) {
  // The count has to be set before the stars are made, as they compare their number with it when
  // they start. With 2 counted, "1" and "2" hide and "3" stays.
  GlobalVariable::LevelpikCoin = 2;
  StarScript* stars[] = {&MakeStar("1"), &MakeStar("2"), &MakeStar("3"), &MakeStar("star")};
  ::testing::internal::CaptureStderr();
  Frames(1);
  stars[3]->OnTriggerEnter(Toucher("Wheel"));
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(stars[0]->object().activeSelf());
  EXPECT_FALSE(stars[1]->object().activeSelf());
  EXPECT_TRUE(stars[2]->object().activeSelf());
  EXPECT_TRUE(stars[3]->object().activeSelf());
  EXPECT_EQ(GlobalVariable::LevelpikCoin, 2) << "a star without a number counts nothing";
  // The message must quote the object's name, so that a misnamed star can be found in the course.
  EXPECT_NE(log.find("\"star\""), std::string::npos) << log;
}

TEST_F(CoursePieces, StarsAndPropsTurnAFixedStepAFrameEvenWhilePaused) {
  StarScript& star = MakeStar("1");
  Object& prop = Make("Windmill");
  prop.AddComponent<Rotation>();
  // With a time scale of 0 a turn based on scaled time would stand still, so this tells a fixed
  // step per frame from one that follows game time.
  engine->time().timeScale = 0;
  Frames(45);  // 90 degrees each
  // 45 frames at 2 degrees make 90. The star turns the negative way about y, and -90 reads as 270
  // in the 0 to 360 range.
  EXPECT_NEAR(star.object().localEulerAngles().y, 270, 0.05);
  EXPECT_NEAR(prop.localEulerAngles().z, 90, 0.05);
}

TEST_F(CoursePieces, ACoinIsCountedAndGoneAndTheBalanceStaysAsItWas) {
  // The static balance and the stored one differ on purpose: 900 turning into 1500 proves that the
  // pickup writes the static value to the store, without adding the coin to it.
  GlobalVariable::Coin = 1500;
  prefs->SetInt(PrefKeys::kCoin, 900);
  Object& coin = Make("Coin");
  auto* script = coin.AddComponent<CoinScript>();
  Ref<Object> handle(&coin);
  Frames(1);
  // The coin takes a touch from an untagged collider, unlike the checkpoints, which ask for a
  // wheel. The second touch comes before the frame that destroys the coin and must not count
  // again.
  Collider& wheel = Toucher("Untagged");
  script->OnTriggerEnter(wheel);
  script->OnTriggerEnter(wheel);
  Frames(1);
  EXPECT_EQ(GlobalVariable::LevelCoin, 1);
  EXPECT_EQ(GlobalVariable::Coin, 1500);
  EXPECT_EQ(prefs->GetInt(PrefKeys::kCoin, -1), 1500) << "the balance is written back unchanged";
  // The handle turns false once its object is destroyed, so this shows that the coin is really
  // gone and not just hidden.
  EXPECT_FALSE(handle);
}

class Checkpoints : public CoursePieces {
 protected:
  // "SavePoites" with checkpoints 0 to 3, each with its disabled flag animator; made live together.
  std::vector<SavePoint*> MakeCheckpoints() {
    // The object name is the checkpoint's number, and checkpoint n stands at 50 x n. They go live
    // together because one of them creates the bike as it starts, which needs its prefab already
    // assigned.
    std::string error;
    PrefabRef bike{"StandInBike", engine->LoadPrefab("StandInBike", error)};
    EXPECT_TRUE(bike) << error;
    Object& points = engine->CreateDormant("SavePoites", nullptr);
    std::vector<SavePoint*> out;
    for (int n = 0; n < 4; ++n) {
      Object& cp = engine->CreateDormant(std::to_string(n), &points);
      cp.SetLocalPosition(Vec3(50.0f * n, 0, 0));
      auto* sp = cp.AddComponent<SavePoint>();
      sp->Player = bike;
      engine->CreateDormant("Flag", &cp).AddComponent<Animator>()->SetEnabled(false);
      out.push_back(sp);
    }
    engine->Announce(points);
    return out;
  }
  static bool Waving(const SavePoint& sp) { return sp.object().GetChild(0)->GetComponent<Animator>()->enabled(); }
};

TEST_F(Checkpoints, TheCheckpointOfTheStoredNumberCreatesTheBikeWhereItStands) {
  prefs->SetInt(PrefKeys::kSavePoint, 2);
  const auto points = MakeCheckpoints();
  // No frame has run yet: the bike is there as soon as the checkpoints are announced. Just the one
  // whose number is stored holds it in pl, at 50 x 2 = 100 m.
  for (int n = 0; n < 4; ++n) EXPECT_EQ(static_cast<bool>(points[n]->pl), n == 2) << n;
  ASSERT_TRUE(points[2]->pl);
  EXPECT_EQ(points[2]->pl->tag(), "Player");
  EXPECT_FLOAT_EQ(points[2]->pl->position().x, 100);
  EXPECT_EQ(engine->FindObjectsWithTag("Player").size(), 1u);
}

TEST_F(Checkpoints, AWheelRecordsTheCheckpointTouchedLastAndRaisesItsFlag) {
  prefs->SetInt(PrefKeys::kSavePoint, 0);  // as every way into a course writes
  const auto points = MakeCheckpoints();
  Frames(1);
  // The steps run in order on one set of checkpoints and the stored number carries over. The two
  // refused touches leave 0 in place, and going from 3 back to 2 shows that the latest touch wins,
  // not the highest number.
  const struct {
    const char* name;
    int checkpoint;
    const char* tag;
    bool crash;
    int stored;
    bool waving;
  } steps[] = {
      {"the rider's body", 1, "BikeMan", false, 0, false},
      {"a tumbling bike", 1, "Wheel", true, 0, false},
      {"a wheel", 3, "Wheel", false, 3, true},
      {"back to an earlier one", 2, "Wheel", false, 2, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    BikeController::crash = s.crash;
    points[s.checkpoint]->OnTriggerEnter(Toucher(s.tag));
    EXPECT_EQ(prefs->GetInt(PrefKeys::kSavePoint, -1), s.stored);
    EXPECT_EQ(Waving(*points[s.checkpoint]), s.waving);
  }
}

}  // namespace
}  // namespace stuntline::test
