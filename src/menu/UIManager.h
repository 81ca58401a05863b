#pragma once
// The home menu. For now: its set-up fills the course list, the course list's
// star slots and total, and a course chosen from the list starts loading.
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace stuntline {

class LoadOperation;

class UIManager : public Behaviour {
 public:
  static Ref<UIManager> Instance;  // the running home menu

  Ref<Object> LoadingScreen;  // covers the menu while a course scene loads
  Ref<Text> StarText;         // the stars earned over all courses
  Ref<Object> Level_panel;    // the course list panel
  Ref<Object> LevelMain;      // parent of the 20 course entries; child i is course i + 1
  AssetRef<Sprite> StarSprite;  // the look of an earned star
  int StarCount = 0;          // running count while the list is filled; 0 otherwise

  void Start() override;

  /// Fill the course list's star slots from the stored results, show the total
  /// and store it in GlobalVariable::TotalStar; every entry shows open.
  void StarSet();
  /// Start course LNo (1 to 20): its targets, three lives, checkpoint 0, and the
  /// course scene's load behind the loading screen. A tap while a load is
  /// already under way is ignored.
  void LevelSelection(int LNo);
  /// Show or hide a home panel.
  void SetTrue(Object* obj);
  void SetFalse(Object* obj);

  /// The values a run of course LNo starts from: the targets (for 1 to 20 only),
  /// the selected course, three lives and stored checkpoint 0.
  static void PrepareCourse(Engine& engine, int LNo);
  /// The values the tutorial course starts from.
  static void PrepareTutorial(Engine& engine);
  /// Build index of the scene holding a course: "Levels" up to 10, "Levels1" from 11.
  static int CourseSceneIndex(int LNo);

 private:
  void Earn(Object* entry, int slot);
  Routine CoverWhileLoading();
  std::shared_ptr<LoadOperation> courseLoad_;  // the course scene being loaded
  bool reported_ = false;
};

}  // namespace stuntline
