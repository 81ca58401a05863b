#pragma once
// The game's own parts of --report and --trace: the game-wide values, the bike
// and the follow camera.
#include <nlohmann/json_fwd.hpp>

namespace stuntline {

/// Add "globals", "statics" (every game class's static fields), "messages" (every message shown, in
/// order), "bike" (when a bike exists) and "camera" (when one follows) to a report.
void AddGameReport(nlohmann::json& report);
/// The running bike as the report shows it, or null when there is none.
nlohmann::json BikeState();

}  // namespace stuntline
