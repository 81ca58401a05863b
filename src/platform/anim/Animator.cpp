/*
 * Turns a named state into poses on objects and component fields. Play picks the state and has
 * Bind resolve each track's names to a target, Advance moves the clock, and Apply samples the
 * bound tracks at that time and hands the values to Pose. Targets are looked up by name only in
 * Bind, so later frames work from the stored bindings. Relative tracks build on values that Rest
 * records during binding, before Play writes its first pose.
 */
#include "platform/anim/Animator.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"

namespace stuntline {

namespace {

// Widens a field to the four floats tracks work in, with unused places zero. The kinds handled
// here must match those in WriteField.
Vec4 ReadField(const FieldInfo& field, Component& component) {
  void* at = field.address(component);
  switch (field.ops->kind) {
    case FieldKind::Bool: return Vec4(*static_cast<bool*>(at) ? 1.0f : 0.0f, 0, 0, 0);
    case FieldKind::Int: return Vec4(static_cast<float>(*static_cast<int*>(at)), 0, 0, 0);
    case FieldKind::Float: return Vec4(*static_cast<float*>(at), 0, 0, 0);
    case FieldKind::Vector2: return Vec4(*static_cast<Vec2*>(at), 0, 0);
    case FieldKind::Vector3: return Vec4(*static_cast<Vec3*>(at), 0);
    case FieldKind::Color: return ToVec4(*static_cast<Color*>(at));
    default: return Vec4(0.0f);
  }
}

// Narrows a sampled value back to the field's type. An Int rounds to the nearest whole number, so
// a blend from 0 to 1 switches at 0.5, as a Bool does.
void WriteField(const FieldInfo& field, Component& component, Vec4 v) {
  void* at = field.address(component);
  switch (field.ops->kind) {
    case FieldKind::Bool: *static_cast<bool*>(at) = v.x >= 0.5f; break;
    case FieldKind::Int: *static_cast<int*>(at) = static_cast<int>(std::lround(v.x)); break;
    case FieldKind::Float: *static_cast<float*>(at) = v.x; break;
    case FieldKind::Vector2: *static_cast<Vec2*>(at) = Vec2(v); break;
    case FieldKind::Vector3: *static_cast<Vec3*>(at) = Vec3(v); break;
    case FieldKind::Color: *static_cast<Color*>(at) = Color{v.x, v.y, v.z, v.w}; break;
    default: break;
  }
}

}  // namespace

// A state already chosen through Play wins over the default.
void Animator::Start() {
  if (!state_ && !defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
  const Time& time = engine().time();
  Advance(unscaledTime ? time.unscaledDeltaTime() : time.deltaTime());
}

// Each failed lookup returns before any member changes, so the current state carries on.
void Animator::Play(const std::string& state, int, float normalizedTime) {
  const std::shared_ptr<AnimationController>& source = controller.asset;
  if (!source) {
    LogWarning("anim", "{}: no animation controller to play \"{}\" from", object().Path(), state);
    return;
  }
  if (source->broken) return;  // its loader has said why
  const AnimationState* found = source->FindState(state);
  if (!found) {
    LogWarning("anim", "{}: controller \"{}\" has no state \"{}\"", object().Path(), source->name, state);
    return;
  }
  playing_ = source;
  state_ = found;
  // Halfway into a 1.5 second state puts the clock at 0.75.
  time_ = Clamp01(normalizedTime) * found->length;
  // Bound on every play: the targets may have been replaced since the last one.
  Bind();
  // While disabled, the state and clock are set but no pose is written; the next Advance with a
  // positive step shows it.
  if (isActiveAndEnabled()) Apply();
}

// Advance stops a non-looping clock exactly at length, which makes the strict comparison turn
// false at the end.
bool Animator::IsPlaying(const std::string& state) const {
  if (!state_ || state_->name != state) return false;
  return state_->loop || time_ < state_->length;
}

std::string Animator::currentState() const { return state_ ? state_->name : std::string(); }

// A state of no length counts as finished and gives 1, which also avoids dividing by zero.
float Animator::normalizedTime() const {
  if (!state_ || state_->length <= 0.0f) return state_ ? 1.0f : 0.0f;
  return state_->loop ? Repeat(time_, state_->length) / state_->length : Clamp01(time_ / state_->length);
}

// A step of 0 returns before Apply, so a frozen clock writes nothing to the targets. With length
// 1.5, a clock at 1.4 and a step of 0.2, a loop goes on from 0.1 and other states stop at 1.5.
void Animator::Advance(float dt) {
  if (!state_ || dt <= 0.0f) return;
  time_ += dt;
  // A looping state's clock wraps so that it keeps its precision however long it plays.
  if (state_->loop) time_ = Repeat(time_, state_->length);
  else time_ = std::min(time_, state_->length);
  Apply();
}

void Animator::Bind() {
  bindings_.clear();
  const Registry& registry = engine().registry();
  for (const AnimationTrack& track : state_->tracks) {
    Binding b;
    b.track = &track;
    Object* target = object().Find(track.path);
    std::string missing;
    if (!target) {
      missing = "no object \"" + track.path + "\"";
    } else if (track.property == TrackProperty::Field) {
      const ClassInfo* cls = registry.Find(track.component);
      b.field = cls ? cls->FindField(track.field) : nullptr;
      // IsA lets a track name a base class; the first matching component on the object is taken.
      if (cls)
        for (const auto& c : target->components())
          if (c->classInfo() && c->classInfo()->IsA(*cls)) {
            b.component = Ref<Component>(c.get());
            break;
          }
      if (!b.field || !b.component) missing = "no " + track.component + "." + track.field + " on " + target->Path();
    }
    if (!missing.empty()) {
      // A clip missing its target every time it plays says so once.
      if (!warnedMissing_)
        LogWarning("anim", "{}: state \"{}\" skips a track: {}", object().Path(), state_->name, missing);
      warnedMissing_ = true;
      continue;
    }
    b.target = Ref<Object>(target);
    bindings_.push_back(b);
    // Called for its side effect: the starting value must be recorded before Apply overwrites it.
    Rest(bindings_.back());
  }
}

// The first recorded value is kept across replays. A panel at x 100 with a relative track ending
// at 50 stops at 150, and playing it again starts from 100, not 150.
Vec4 Animator::Rest(const Binding& b) {
  if (!b.track->relative) return Vec4(0.0f);
  if (auto it = rest_.find(b.track); it != rest_.end()) return it->second;
  Object& o = *b.target;
  Vec4 value{0.0f};
  switch (b.track->property) {
    case TrackProperty::Position: value = Vec4(o.localPosition(), 0); break;
    case TrackProperty::Rotation: value = Vec4(o.localEulerAngles(), 0); break;
    case TrackProperty::Scale: value = Vec4(o.localScale(), 0); break;
    case TrackProperty::Active: value = Vec4(o.activeSelf() ? 1.0f : 0.0f, 0, 0, 0); break;
    case TrackProperty::Field: value = ReadField(*b.field, *b.component); break;
  }
  rest_.emplace(b.track, value);
  return value;
}

void Animator::Apply() {
  for (const Binding& b : bindings_) {
    // Pose dereferences the target, and the component for field tracks, so bindings that have lost
    // either are passed over.
    if (!b.target || (b.track->property == TrackProperty::Field && !b.component)) continue;
    Pose(b, b.track->Sample(time_));
  }
}

void Animator::Pose(const Binding& b, Vec4 value) {
  Object& o = *b.target;
  const bool relative = b.track->relative;
  const Vec4 rest = relative ? Rest(b) : Vec4(0.0f);
  switch (b.track->property) {
    case TrackProperty::Position: o.SetLocalPosition(Vec3(rest + value)); break;
    case TrackProperty::Rotation: o.SetLocalEulerAngles(Vec3(rest + value)); break;
    // A relative key of 1.5 on a resting scale of 2 gives 3.
    case TrackProperty::Scale: o.SetLocalScale(relative ? Vec3(rest) * Vec3(value) : Vec3(value)); break;
    case TrackProperty::Active: {
      const bool on = value.x >= 0.5f;
      // Setting only on a change avoids a SetActive call on every frame that the value holds.
      if (o.activeSelf() != on) o.SetActive(on);
      break;
    }
    case TrackProperty::Field: {
      // A flag takes the key's value alone: added to a rest of 1, a key of 0 could never switch it
      // off.
      const bool flag = b.field->ops->kind == FieldKind::Bool;
      WriteField(*b.field, *b.component, relative && !flag ? rest + value : value);
      break;
    }
  }
}

}  // namespace stuntline
