/*
 * Turns a controller's JSON text into named states made of keyed tracks, and samples those tracks
 * at a given time. Load reads the file and hands its text to Parse, which descends through
 * ReadState, ReadTrack and ReadValue, each passing its place in the file down for messages. The
 * readers report bad data by throwing; Parse catches it, so its callers get null and an error
 * string. With a registry, field tracks are checked against the registered component classes;
 * without one, their names are taken as given.
 */
#include "platform/anim/AnimationController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/AssetReader.h"
#include "platform/core/JsonFile.h"
#include "platform/core/Registry.h"
#include "platform/core/Strings.h"

namespace stuntline {

namespace {

using json = nlohmann::json;

constexpr int kVersion = 1;

// Thrown inside the parser only; Parse turns it into an error string.
struct BadData : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// where is the dotted place in the file, such as states.Idle.tracks[0].keys[2].t; Parse puts the
// source name in front of it.
[[noreturn]] void Fail(const std::string& where, const std::string& what) { throw BadData(where + ": " + what); }

// A number of the file as a float; 1e300 would read as infinity.
float ReadFloat(const json& j, const std::string& where) {
  const float v = j.get<float>();
  if (!std::isfinite(v)) Fail(where, "expected a finite number");
  return v;
}

Ease ReadEase(const json& j, const std::string& where) {
  if (!j.is_string()) Fail(where, "expected a string");
  const std::string e = j.get<std::string>();
  if (e == "linear") return Ease::Linear;
  if (e == "easeIn") return Ease::EaseIn;
  if (e == "easeOut") return Ease::EaseOut;
  if (e == "easeInOut") return Ease::EaseInOut;
  if (e == "step") return Ease::Step;
  Fail(where, "unknown ease " + Quoted(e) + " (linear, easeIn, easeOut, easeInOut, step)");
}

// How many values a key holds for the track, 0 when any count of 1 to 4 goes.
int ValueCount(const AnimationTrack& track, const ValueOps* ops) {
  switch (track.property) {
    case TrackProperty::Position:
    case TrackProperty::Rotation:
    case TrackProperty::Scale: return 3;
    case TrackProperty::Active: return 1;
    case TrackProperty::Field: break;
  }
  // ops is null when Parse was given no registry, so the field's kind, and with it the size of its
  // values, is unknown.
  if (!ops) return 0;
  switch (ops->kind) {
    case FieldKind::Vector2: return 2;
    case FieldKind::Vector3: return 3;
    case FieldKind::Color: return 4;
    // ReadTrack has already refused the kinds that are not animated, so only Bool, Int and Float
    // arrive here.
    default: return 1;
  }
}

// Every value ends up in a Vec4 with its unused parts at 0, so Sample can blend all tracks the
// same way. A flag of true becomes (1, 0, 0, 0), and a scale of 2 becomes (2, 2, 2, 0).
Vec4 ReadValue(const json& j, const AnimationTrack& track, int count, const std::string& where) {
  if (j.is_boolean()) {
    if (count > 1) Fail(where, fmt::format("expected {} numbers", count));
    return Vec4(j.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
  }
  if (j.is_number()) {
    const float v = ReadFloat(j, where);
    if (track.property == TrackProperty::Scale) return Vec4(v, v, v, 0);  // a uniform scale
    if (count > 1) Fail(where, fmt::format("expected {} numbers", count));
    return Vec4(v, 0, 0, 0);
  }
  if (!j.is_array() || j.empty() || j.size() > 4) Fail(where, "expected a number, true/false or 2 to 4 numbers");
  Vec4 v{0.0f};
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) Fail(where, "expected numbers");
    v[static_cast<int>(i)] = ReadFloat(j[i], where);
  }
  const int given = static_cast<int>(j.size());
  // A colour without its opacity is opaque.
  if (count == 4 && given == 3) return Vec4(v.x, v.y, v.z, 1.0f);
  // A position given as [1, 2] stops here with "expected 3 numbers, got 2"; a count of 0 lets any
  // size through.
  if (count != 0 && given != count) Fail(where, fmt::format("expected {} numbers, got {}", count, given));
  return v;
}

AnimationTrack ReadTrack(const json& j, const Registry* registry, const std::string& where) {
  if (!j.is_object()) Fail(where, "expected an object");
  AnimationTrack track;
  if (j.contains("path")) {
    if (!j["path"].is_string()) Fail(where + ".path", "expected a string");
    track.path = j["path"].get<std::string>();
  }
  const ValueOps* ops = nullptr;
  // Either name alone is enough to enter this branch, so a half-written component track fails here
  // instead of being read as a property track.
  if (j.contains("component") || j.contains("field")) {
    if (!j.contains("component") || !j["component"].is_string() || !j.contains("field") || !j["field"].is_string())
      Fail(where, "a component track needs \"component\" and \"field\" names");
    track.property = TrackProperty::Field;
    track.component = j["component"].get<std::string>();
    track.field = j["field"].get<std::string>();
    if (registry) {
      const ClassInfo* cls = registry->Find(track.component);
      if (!cls) Fail(where + ".component", "no component class \"" + track.component + "\"");
      const FieldInfo* field = cls->FindField(track.field);
      if (!field) Fail(where + ".field", "\"" + track.component + "\" has no field \"" + track.field + "\"");
      ops = field->ops;
      // Only kinds that fit into the four floats of a key can be animated.
      switch (ops->kind) {
        case FieldKind::Bool:
        case FieldKind::Int:
        case FieldKind::Float:
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Color: break;
        default: Fail(where + ".field", "\"" + track.field + "\" is not a number, flag, vector or colour");
      }
    }
  } else {
    if (!j.contains("property") || !j["property"].is_string())
      Fail(where, "expected a \"property\" (position, rotation, scale, active) or a component and field");
    const std::string p = j["property"].get<std::string>();
    if (p == "position") track.property = TrackProperty::Position;
    else if (p == "rotation") track.property = TrackProperty::Rotation;
    else if (p == "scale") track.property = TrackProperty::Scale;
    else if (p == "active") track.property = TrackProperty::Active;
    else Fail(where + ".property", "unknown property \"" + p + "\" (position, rotation, scale, active)");
  }
  if (j.contains("relative")) {
    if (!j["relative"].is_boolean()) Fail(where + ".relative", "expected true or false");
    track.relative = j["relative"].get<bool>();
  }
  // At least one key is required because ReadState reads the last key of each track without
  // checking.
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) Fail(where + ".keys", "expected keys");
  const int count = ValueCount(track, ops);
  const json& keys = j["keys"];
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string at = fmt::format("{}.keys[{}]", where, i);
    const json& k = keys[i];
    if (!k.is_object()) Fail(at, "expected an object");
    if (!k.contains("t") || !k["t"].is_number()) Fail(at + ".t", "expected a time in seconds");
    if (!k.contains("value")) Fail(at + ".value", "missing");
    AnimationKey key;
    key.t = ReadFloat(k["t"], at + ".t");
    if (key.t < 0.0f) Fail(at + ".t", "negative time");
    // Sample relies on this order. Equal times are allowed and make a jump: with keys at 0, 1, 1
    // and 2, a sample at 1 already starts from the second of the pair.
    if (!track.keys.empty() && key.t < track.keys.back().t) Fail(at + ".t", "keys must be in time order");
    key.value = ReadValue(k["value"], track, count, at + ".value");
    if (k.contains("ease")) key.ease = ReadEase(k["ease"], at + ".ease");
    track.keys.push_back(key);
  }
  return track;
}

AnimationState ReadState(const std::string& name, const json& j, const Registry* registry, const std::string& where) {
  if (!j.is_object()) Fail(where, "expected an object");
  AnimationState state;
  state.name = name;
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) Fail(where + ".loop", "expected true or false");
    state.loop = j["loop"].get<bool>();
  }
  if (!j.contains("tracks") || !j["tracks"].is_array()) Fail(where + ".tracks", "expected a list of tracks");
  const json& tracks = j["tracks"];
  for (std::size_t i = 0; i < tracks.size(); ++i)
    state.tracks.push_back(ReadTrack(tracks[i], registry, fmt::format("{}.tracks[{}]", where, i)));
  float lastKey = 0.0f;
  for (const AnimationTrack& t : state.tracks) lastKey = std::max(lastKey, t.keys.back().t);
  // By default a state lasts until its latest key: tracks ending at 0.5 and 1.2 give 1.2. An
  // explicit length replaces that; with 2, Sample holds the last values from 1.2 on.
  state.length = lastKey;
  if (j.contains("length")) {
    if (!j["length"].is_number() || j["length"].get<float>() < 0.0f)
      Fail(where + ".length", "expected seconds, 0 or more");
    state.length = ReadFloat(j["length"], where + ".length");
  }
  // A state with no tracks, or with keys only at 0, has length 0 unless the file gives one. That
  // is accepted for a state that plays once, but a loop would have no time to repeat.
  if (state.loop && state.length <= 0.0f) Fail(where + ".length", "a looping state needs a length above 0");
  return state;
}

}  // namespace

// Maps progress u between two keys, clamped to 0 to 1, to the share of the second key's value. At
// u = 0.25, linear gives 0.25, easeIn 0.0625, easeOut 0.4375 and easeInOut about 0.156.
float ApplyEase(Ease ease, float u) {
  u = Clamp01(u);
  switch (ease) {
    case Ease::Linear: return u;
    case Ease::EaseIn: return u * u;
    case Ease::EaseOut: return 1.0f - (1.0f - u) * (1.0f - u);
    case Ease::EaseInOut: return u * u * (3.0f - 2.0f * u);
    // Step holds the first key's value for the whole span; the new value appears once Sample moves
    // on to the next key.
    case Ease::Step: return 0.0f;
  }
  return u;
}

Vec4 AnimationTrack::Sample(float t) const {
  if (keys.empty()) return Vec4(0.0f);
  // Times outside the keys hold the first or last value. A track with a single key is also settled
  // by these two tests, so the code below can count on a second key.
  if (t <= keys.front().t) return keys.front().value;
  if (t >= keys.back().t) return keys.back().value;
  // Keys are few per track; a straight walk beats a search.
  std::size_t i = 0;
  while (i + 2 < keys.size() && t >= keys[i + 1].t) ++i;
  // The walk stops at the last pair at the latest, so keys[i + 1] exists. With keys at 0, 1 and 3
  // and t = 1.5, i is 1 and u is 0.5 / 2 = 0.25.
  const AnimationKey& a = keys[i];
  const AnimationKey& b = keys[i + 1];
  const float span = b.t - a.t;
  const float u = span > 0.0f ? (t - a.t) / span : 1.0f;
  // The key being left decides the ease, so the last key's own ease has no effect. Parts are mixed
  // as plain numbers, rotations included: going from 350 to 10 passes through 180 instead of
  // wrapping round.
  return glm::mix(a.value, b.value, ApplyEase(a.ease, u));
}

// The match is exact, case included. The pointer leads into states, so it must not be kept across
// a change to that list.
const AnimationState* AnimationController::FindState(std::string_view state) const {
  for (const AnimationState& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

std::string AnimationController::FilePath(std::string_view name) {
  return fmt::format("animations/{}.anim.json", name);
}

std::shared_ptr<AnimationController> AnimationController::Parse(std::string_view text, const std::string& source,
                                                                const Registry* registry, std::string& error) {
  json root;
  if (!JsonFile::Parse(text, source, root, error)) return nullptr;
  try {
    if (!root.is_object()) Fail("(top)", "expected an object");
    if (!root.contains("version") || !root["version"].is_number_integer())
      Fail("version", "missing; this game reads version 1");
    // The version must be written as an integer; 1.0 or "1" is already refused by the test above.
    if (root["version"].get<int>() != kVersion)
      Fail("version", fmt::format("{} is not version {}", root["version"].get<int>(), kVersion));
    if (!root.contains("states") || !root["states"].is_object() || root["states"].empty())
      Fail("states", "expected an object of named states");
    auto controller = std::make_shared<AnimationController>();
    // The JSON library keeps object members sorted by name, so states are stored in that order and
    // not as the file lists them.
    for (const auto& [name, state] : root["states"].items())
      controller->states.push_back(ReadState(name, state, registry, "states." + name));
    return controller;
  } catch (const BadData& e) {
    error = source + ": " + e.what();
  } catch (const json::exception& e) {
    error = source + ": not valid JSON: " + e.what();
  }
  return nullptr;
}

std::shared_ptr<AnimationController> AnimationController::Load(const std::filesystem::path& file,
                                                               const Registry* registry, std::string& error) {
  std::string text;
  if (!AssetReader::ReadText(file, text, error)) return nullptr;
  auto controller = Parse(text, file.generic_string(), registry, error);
  if (!controller) return nullptr;
  std::string name = file.filename().string();
  // CheckpointFlag.anim.json gives the name CheckpointFlag; a file without this suffix keeps its
  // whole file name.
  if (const auto dot = name.find(".anim.json"); dot != std::string::npos) name.resize(dot);
  controller->name = name;
  return controller;
}

}  // namespace stuntline
