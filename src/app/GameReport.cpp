/*
 * Gathers the running game's state into a JSON report that the caller owns and passes in.
 * AddGameReport fills it section by section: the static fields each game folder writes, the
 * service hooks, the messages shown, then the bike and the camera. Those last two depend on live
 * objects reached through static instances, so a scene without them gives a report without those
 * keys.
 */
#include "app/GameReport.h"

#include <nlohmann/json.hpp>

#include "bike/BikeClasses.h"
#include "bike/BikeController.h"
#include "bike/SmoothFollow.h"
#include "level/LevelClasses.h"
#include "menu/MenuClasses.h"
#include "menu/MessagePanel.h"
#include "platform/core/Engine.h"
#include "services/ServicesClasses.h"
#include "state/StateClasses.h"

namespace stuntline {

namespace {

nlohmann::json Vec(Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

}  // namespace

// Gives JSON null when there is no bike controller, which AddGameReport turns into an absent key
// rather than a null one.
nlohmann::json BikeState() {
  const BikeController* b = BikeController::instance.Get();
  if (!b) return nullptr;
  nlohmann::json j;
  const RigidBody* body = b->body.Get();
  // Without a rigid body the controller's own object stands in for the position, and the velocity
  // reads as zero.
  j["position"] = Vec(body ? body->object().position() : b->object().position());
  j["velocity"] = Vec(body ? body->velocity() : Vec3(0.0f));
  j["angleZ"] = b->BodyAngle();
  j["onGround"] = b->onGround;
  j["inAir"] = b->inAir;
  j["FrontWheelinAir"] = b->FrontWheelinAir;
  j["AirTime"] = b->AirTime;
  j["AirTimeFW"] = b->AirTimeFW;
  j["accelerate"] = b->accelerate;
  j["brake"] = b->brake;
  j["left"] = b->left;
  j["right"] = b->right;
  j["leftORright"] = b->leftORright;
  j["inputXValue"] = b->inputXValue;
  j["canJump"] = b->canJump;
  j["flip"] = b->flip;
  j["pitch"] = b->pitch;
  const RigidBody* rear = b->rearWheel ? b->rearWheel->GetComponent<RigidBody>() : nullptr;
  j["rearWheelMass"] = rear ? rear->mass() : 0.0f;
  j["crash"] = BikeController::crash;
  j["crashed"] = BikeController::crashed;
  j["isControllable"] = BikeController::isControllable;
  j["gameOverBool"] = BikeController::gameOverBool;
  return j;
}

void AddGameReport(nlohmann::json& report) {
  // Each game folder writes its own classes' static fields.
  nlohmann::json statics = nlohmann::json::object();
  ReportStateStatics(statics);
  ReportBikeStatics(statics);
  ReportLevelStatics(statics);
  ReportMenuStatics(statics);
  ReportServicesStatics(statics);
  // The game-wide values also stand on their own, as the suites that came first read them.
  report["globals"] = statics["GlobalVariable"];
  // The move has to follow the copy into globals; the other way round, globals would come out
  // null.
  report["statics"] = std::move(statics);
  nlohmann::json hooks = nlohmann::json::object();
  ReportServicesHooks(hooks);
  report["hooks"] = std::move(hooks);
  nlohmann::json messages = nlohmann::json::array();
  for (const MessagePanel::Shown& m : MessagePanel::shownMessages) {
    nlohmann::json line{{"message", m.message}, {"okayText", m.okayText}, {"buttons", m.buttons},
                        {"unscaledTime", m.unscaledTime}};
    // Only a two-button message carries closeText, so a reader must expect the key to be missing
    // otherwise.
    if (m.buttons == 2) line["closeText"] = m.closeText;
    messages.push_back(std::move(line));
  }
  report["messages"] = std::move(messages);
  if (auto bike = BikeState(); !bike.is_null()) report["bike"] = std::move(bike);
  if (const SmoothFollow* follow = SmoothFollow::Instent.Get()) {
    report["camera"] = {{"position", Vec(follow->object().position())},
                        {"distance", follow->distance},
                        {"height", SmoothFollow::height},
                        {"CamFlg", follow->CamFlg}};
  }
}

}  // namespace stuntline
