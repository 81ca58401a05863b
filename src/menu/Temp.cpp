/*
 * Leaves the first start-up screen on a timer: Start launches a routine that waits, then loads the
 * next scene.
 */
#include "menu/Temp.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"

namespace stuntline {

void Temp::Start() { StartCoroutine(loadSene()); }

Routine Temp::loadSene() {
  co_await WaitForSeconds(5);
  const auto load = engine().scenes().LoadSceneAsync(1);
  LogInfo("menu", "second start-up screen loading, progress {}", load ? load->progress() : 0.0f);
}

}  // namespace stuntline
