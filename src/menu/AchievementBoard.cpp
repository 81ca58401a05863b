/*
 * Fills the achievements panel by walking the achievement table and the rows in step each time the
 * object is enabled. Texts, bar and colours come from the store and the menu's star total, and a
 * row part that is absent or lacks its component is skipped while the rest still fills.
 */
#include "menu/AchievementBoard.h"

#include <algorithm>

#include "menu/Achievement.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "state/GameText.h"
#include "state/GlobalVariable.h"

namespace stuntline {

namespace {

Text* Label(Object& row, int child) {
  Object* o = row.GetChild(child);
  return o ? o->GetComponent<Text>() : nullptr;
}

UiImage* Picture(Object& row, int child) {
  Object* o = row.GetChild(child);
  return o ? o->GetComponent<UiImage>() : nullptr;
}

}  // namespace

void AchievementBoard::OnEnable() { Fill(); }

void AchievementBoard::Fill() {
  const Preferences* prefs = engine().Service<Preferences>();
  Object* rows = Rows.Get();
  const auto& all = Achievement::All();
  if (!prefs || !rows) return;
  // Fill runs at each opening, so the flag keeps a short panel from logging more than once; the
  // rows that do exist are filled all the same.
  if (rows->childCount() < static_cast<int>(all.size()) && !reported_) {
    reported_ = true;
    LogError("menu", "{}: {} rows for {} achievements", object().Path(), rows->childCount(), all.size());
  }
  for (std::size_t i = 0; i < all.size(); ++i) {
    Object* row = rows->GetChild(static_cast<int>(i));
    if (!row) break;
    const Achievement& a = all[i];
    const int stars = GlobalVariable::TotalStar;
    const bool earned = a.Earned(*prefs, stars);
    const bool announced = a.Announced(*prefs);
    const bool done = earned || announced;  // an announced one stays unlocked whatever the counters say now
    if (UiImage* medal = Picture(*row, 0)) medal->color = done ? doneColor : openColor;
    if (Text* t = Label(*row, 1)) t->SetText(GameText::Get(a.titleKey));
    if (Text* t = Label(*row, 2)) t->SetText(GameText::Get(a.detailKey));
    if (Text* t = Label(*row, 3)) t->SetText(a.Progress(*prefs, stars));
    Object* bar = row->GetChild(4);
    // An open achievement shows its share of the goal, 1500 of 3000 as 0.5, and a negative counter
    // is clamped to an empty bar. One already announced is full even if its counter now reads
    // 1500.
    if (UiImage* fillImage = bar ? Picture(*bar, 0) : nullptr)
      fillImage->fillAmount = done ? 1.0f : static_cast<float>(std::clamp(a.Value(*prefs, stars) / a.goal, 0.0, 1.0));
    if (Text* t = Label(*row, 5)) {
      // Announced is tested first because an achievement can be both, and testing earned first
      // would hide that it was announced.
      const char* state = announced ? "achievementAnnounced" : earned ? "achievementEarned" : "achievementLocked";
      t->SetText(GameText::Get(state));
      t->color = done ? doneColor : openColor;
    }
  }
}

}  // namespace stuntline
