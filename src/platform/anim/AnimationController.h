#pragma once
// Named animation states read from assets/animations/<name>.anim.json:
//
//   {"version": 1, "states": {
//     "FlagRaise": {"loop": false, "length": 1.5, "tracks": [
//       {"path": "Flag", "property": "position",
//        "keys": [{"t": 0, "value": [0, 0, 0], "ease": "easeOut"}, {"t": 1.5, "value": [0, 2.4, 0]}]},
//       {"path": "Flag/Label", "component": "Text", "field": "color",
//        "keys": [{"t": 0, "value": [1, 1, 1, 0]}, {"t": 0.5, "value": [1, 1, 1, 1]}]}]}}}
//
// A track drives one property of the object at `path` (child names from the
// animated object, "" for itself): "position", "rotation" (Euler degrees, each
// angle blended on its own so spins past 360 work), "scale" (a number is a
// uniform scale) and "active" (on from 0.5), all local; or a registered Bool,
// Int, Float, Vec2, Vec3 or Color field of a component, by class and field name
// (a colour's opacity is its fourth value). A key's "ease" ("linear" by
// default, "easeIn", "easeOut", "easeInOut" or "step") shapes the way from that
// key to the next; "step" holds the key's value until the next key. Before the
// first key and after the last the nearest key's value holds. A "relative"
// track adds its values to the target's value from when it was first played
// (scales multiply it), so a panel can slide in from wherever the scene put it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace stuntline {

class Registry;

enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, Step };

enum class TrackProperty { Position, Rotation, Scale, Active, Field };

/// One keyframe: a time in seconds from the state's start and up to four values.
struct AnimationKey {
  float t = 0.0f;
  Vec4 value{0.0f};
  Ease ease = Ease::Linear;
};

/// The keys that drive one property of one object.
struct AnimationTrack {
  std::string path;
  TrackProperty property = TrackProperty::Position;
  /// Class and field names of a component field (property Field only).
  std::string component;
  std::string field;
  bool relative = false;
  /// In time order.
  std::vector<AnimationKey> keys;

  /// The track's value t seconds into its state.
  Vec4 Sample(float t) const;
};

/// A named clip: tracks played together, once or looping.
struct AnimationState {
  std::string name;
  bool loop = false;
  /// Seconds; the last key's time when the file gives none.
  float length = 0.0f;
  std::vector<AnimationTrack> tracks;
};

class AnimationController {
 public:
  /// The file's name without .anim.json.
  std::string name;
  std::vector<AnimationState> states;
  /// True for the stand-in of a file that failed to load: it has no states.
  bool broken = false;

  /// A state by name, or null.
  const AnimationState* FindState(std::string_view state) const;

  /// Path of a controller file under the asset folder.
  static std::string FilePath(std::string_view name);
  /// Read a controller from JSON text; source names it in errors. With a
  /// registry, component tracks must name registered classes and fields.
  /// Null with error set ("file: states.X.tracks[1].keys[0].value: ...") on failure.
  static std::shared_ptr<AnimationController> Parse(std::string_view text, const std::string& source,
                                                    const Registry* registry, std::string& error);
  /// Read a controller file.
  static std::shared_ptr<AnimationController> Load(const std::filesystem::path& file, const Registry* registry,
                                                   std::string& error);
};

/// Shape a fraction 0..1 of the way between two keys.
float ApplyEase(Ease ease, float u);

}  // namespace stuntline
