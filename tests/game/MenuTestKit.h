#pragma once
// An engine over a scratch asset folder (the shipped course catalogue, and a
// build list naming small scene files written by the test): enough to watch
// the menu load scenes and the persistent objects outlive them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/GameClasses.h"
#include "menu/MessagePanel.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace stuntline::test {

class MenuFixture : public ::testing::Test {
 protected:
  // The game's scene list; each scene empty unless a test writes it.
  MenuFixture() {
    dir = std::filesystem::temp_directory_path() /
          ("stuntline-menu-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::create_directories(dir / "courses");
    std::filesystem::copy_file(std::filesystem::path(STUNTLINE_ASSET_DIR) / "courses" / "catalogue.json",
                               dir / "courses" / "catalogue.json");
    ProjectSettings settings = ProjectSettings::Defaults(dir);
    settings.buildList = {"Temp", "Load_Home_Scene", "Levels", "Levels1", "Home"};
    for (const auto& name : settings.buildList) WriteScene(name, "[]");
    ResetGameStatics();
    engine = std::make_unique<Engine>(std::move(settings));
    RegisterGameClasses(*engine);
    prefs = &engine->AddService<Preferences>(Preferences::InMemory());
  }
  ~MenuFixture() override {
    engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  /// Write assets/scenes/<name>.scene.json with these objects (a JSON array).
  void WriteScene(const std::string& name, const std::string& objects) const {
    std::ofstream(dir / "scenes" / (name + ".scene.json"))
        << R"({"version": 1, "name": ")" << name << R"(", "objects": )" << objects << "}\n";
  }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) engine->Frame(dt);
  }
  /// The message panel's hierarchy as the scene holds it: root / dialog / box / label, OK, Close
  /// (each button with its caption as child 0); the dialog hidden.
  MessagePanel& MakeMessagePanel() {
    Object& root = engine->CreateObject("MessagePanel");
    Object& dialog = engine->CreateObject("Dialog", &root);
    Object& box = engine->CreateObject("Box", &dialog);
    engine->CreateObject("Message", &box).AddComponent<Text>();
    for (const char* name : {"Okay", "Close"}) {
      Object& b = engine->CreateObject(name, &box);
      b.AddComponent<RectTransform>()->anchoredPosition = Vec2(-40, 20);
      b.AddComponent<Button>();
      engine->CreateObject("Caption", &b).AddComponent<Text>();
    }
    dialog.SetActive(false);
    return *root.AddComponent<MessagePanel>();
  }
  const std::string& SceneName() const { return engine->scenes().ActiveSceneName(); }

  std::filesystem::path dir;
  std::unique_ptr<Engine> engine;
  Preferences* prefs = nullptr;
};

}  // namespace stuntline::test
