#pragma once
// Small behaviours for the core suites: a recorder that logs every handler it
// gets, and a linker with one field of each kind.
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace stuntline::test {

/// Handler calls in order, "label:Handler".
inline std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

class Recorder : public Behaviour {
 public:
  std::string label = "?";
  int bumps = 0;
  std::vector<std::string> notes;

  void Awake() override { Log().push_back(label + ":Awake"); }
  void OnEnable() override { Log().push_back(label + ":OnEnable"); }
  void Start() override { Log().push_back(label + ":Start"); }
  void Update() override { Log().push_back(label + ":Update"); }
  void LateUpdate() override { Log().push_back(label + ":LateUpdate"); }
  void FixedUpdate() override { Log().push_back(label + ":FixedUpdate"); }
  void OnDisable() override { Log().push_back(label + ":OnDisable"); }
  void OnDestroy() override { Log().push_back(label + ":OnDestroy"); }
  void OnApplicationPause(bool paused) override { Log().push_back(label + (paused ? ":Pause" : ":Resume")); }
  void OnApplicationQuit() override { Log().push_back(label + ":Quit"); }
  void Note(std::string text) { notes.push_back(std::move(text)); }
  void Bump(int by) { bumps += by; }
};

class Linker : public Behaviour {
 public:
  Ref<Object> target;
  Ref<Recorder> recorder;
  float speed = 0;
  int count = 0;
  bool flag = false;
  std::string title;
  Vec3 offset{0.0f};
  Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
  Color tint;
  std::vector<Ref<Object>> targets;
  Event onFire;
  PrefabRef spawn;
};

// A kind an object holds at most one of, and a class of that kind.
class Solo : public Component {};
class SoloVariant : public Solo {};

inline void RegisterTestClasses(Registry& r) {
  r.Class<Solo>("Solo").OnePerObject();
  r.Class<SoloVariant, Solo>("SoloVariant");
  r.Class<Recorder>("Recorder").Field("label", &Recorder::label).Operation("Note", &Recorder::Note).Operation("Bump", &Recorder::Bump)
      .State("noteCount", [](const Recorder& rec) { return static_cast<int>(rec.notes.size()); });
  r.Class<Linker>("Linker")
      .Field("target", &Linker::target)
      .Field("recorder", &Linker::recorder)
      .Field("speed", &Linker::speed)
      .Field("count", &Linker::count)
      .Field("flag", &Linker::flag)
      .Field("title", &Linker::title)
      .Field("offset", &Linker::offset)
      .Field("turn", &Linker::turn)
      .Field("tint", &Linker::tint)
      .Field("targets", &Linker::targets)
      .Field("onFire", &Linker::onFire)
      .Field("spawn", &Linker::spawn);
}

/// An engine over the suite's own data folder, with the test classes registered.
inline std::unique_ptr<Engine> MakeEngine() {
  auto settings = ProjectSettings::Load(STUNTLINE_TEST_DATA);
  auto engine = std::make_unique<Engine>(std::move(*settings));
  RegisterTestClasses(engine->registry());
  Log().clear();
  return engine;
}

/// Log entries that start with a prefix, in order.
inline std::vector<std::string> LogOf(const std::string& label) {
  std::vector<std::string> out;
  for (const auto& e : Log())
    if (e.rfind(label + ":", 0) == 0) out.push_back(e.substr(label.size() + 1));
  return out;
}

}  // namespace stuntline::test
