/*
 * Blends the rider's skeleton towards one of three pose copies. Start pairs each listed bone with
 * its counterparts in the copies by walking the same child-index path in each hierarchy, and
 * Update then moves the pairs without searching again. The static lean flags choose the pose;
 * BikeController writes them for tilt control and disables this component when the rider is thrown
 * off.
 */
#include "bike/BikeRiderAnim.h"

#include "platform/core/Engine.h"

namespace stuntline {

bool BikeRiderAnim::BackFlip = false;
bool BikeRiderAnim::LeftFlip = false;

// Each number picks a child by position: "0/0/2" is child 0, its child 0, then that one's child 2.
// The rider and the pose copies must therefore share the same child order.
const std::vector<BikeRiderAnim::BonePath>& BikeRiderAnim::BonePaths() {
  // The spine, both legs and both arms of the rider's skeleton. Five bones of
  // the right hand follow only the normal pose.
  static const std::vector<BonePath> paths = {
      {"0/0", true},
      {"0/0/0", true},
      {"0/0/0/0", true},
      {"0/0/0/0/0", true},
      {"0/0/0/0/0/0", true},
      {"0/0/0/0/0/0/0", true},
      {"0/0/0/0/0/0/0/0", true},
      {"0/0/1", true},
      {"0/0/1/0", true},
      {"0/0/1/0/0", true},
      {"0/0/1/0/0/0", true},
      {"0/0/1/0/0/0/0", true},
      {"0/0/1/0/0/0/0/0", true},
      {"0/0/2", true},
      {"0/0/2/0", true},
      {"0/0/2/0/0", true},
      {"0/0/2/0/0/0", true},
      {"0/0/2/0/0/0/0", true},
      {"0/0/2/0/0/0/0/0", true},
      {"0/0/2/0/0/0/0/0/0/0", true},
      {"0/0/2/0/0/0/0/0/0/0/0", true},
      {"0/0/2/0/0/0/0/0/0/0/0/0", true},
      {"0/0/2/0/0/0/0/0/0/0/0/0/0", true},
      {"0/0/2/0/0/0/0/0/0/1", true},
      {"0/0/2/0/0/0/0/0/0/1/0", true},
      {"0/0/2/0/0/0/0/0/0/1/0/0", true},
      {"0/0/2/0/0/0/0/0/0/1/0/0/0", true},
      {"0/0/2/0/0/2", true},
      {"0/0/2/0/0/2/0", true},
      {"0/0/2/0/0/2/0/0", true},
      {"0/0/2/0/0/2/0/0/0", false},
      {"0/0/2/0/0/2/0/0/0/0", true},
      {"0/0/2/0/0/2/0/0/0/0/0", true},
      {"0/0/2/0/0/2/0/0/0/0/0/0", true},
      {"0/0/2/0/0/2/0/0/0/0/0/0/0", true},
      {"0/0/2/0/0/2/0/0/0/1", false},
      {"0/0/2/0/0/2/0/0/0/1/0", false},
      {"0/0/2/0/0/2/0/0/0/1/0/0", false},
      {"0/0/2/0/0/2/0/0/0/1/0/0/0", false},
  };
  return paths;
}

void BikeRiderAnim::Start() { ResolveBones(); }

// The hierarchy does not change while a scene runs, so the paths are walked once.
void BikeRiderAnim::ResolveBones() {
  bones_.clear();
  auto at = [](const Ref<Object>& root, const char* path) { return root ? root->ChildByIndexPath(path) : nullptr; };
  for (const BonePath& p : BonePaths()) {
    Bone b;
    b.rider = object().ChildByIndexPath(p.path);
    b.normal = at(NormalPosition, p.path);
    b.back = at(BackSide, p.path);
    b.left = at(LeftSide, p.path);
    b.inLeanPoses = p.inLeanPoses;
    bones_.push_back(b);
  }
  resolved_ = true;
}

void BikeRiderAnim::Update() {
  // Covers an Update that comes before Start.
  if (!resolved_) ResolveBones();
  // LeftFlip is tested first: if both were ever set, the lean-back pose wins.
  enum class Pose { Normal, Back, Left } pose = LeftFlip ? Pose::Left : BackFlip ? Pose::Back : Pose::Normal;
  const Ref<Object>& poseRoot = pose == Pose::Left ? LeftSide : pose == Pose::Back ? BackSide : NormalPosition;
  if (!poseRoot) return;
  // With AnimSpeed 4 and a frame of 0.02 s each bone closes 8% of its remaining gap; the clamp
  // keeps a long frame from overshooting.
  const float t = Clamp01(engine().time().deltaTime() * static_cast<float>(AnimSpeed));
  for (const Bone& b : bones_) {
    // These bones hold their last blended place during a lean.
    if (pose != Pose::Normal && !b.inLeanPoses) continue;
    Object* target = pose == Pose::Left ? b.left : pose == Pose::Back ? b.back : b.normal;
    // A path missing from either hierarchy skips that bone alone.
    if (!b.rider || !target) continue;
    const Vec3 p = b.rider->localPosition();
    b.rider->SetLocalPosition(p + (target->localPosition() - p) * t);
    b.rider->SetLocalRotation(Nlerp(b.rider->localRotation(), target->localRotation(), t));
  }
}

}  // namespace stuntline
