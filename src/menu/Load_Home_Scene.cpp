/*
 * Starts a coroutine at set-up that waits and then loads the home scene; closing the promotion
 * image leaves that wait running.
 */
#include "menu/Load_Home_Scene.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "services/ReadJson.h"

namespace stuntline {

void Load_Home_Scene::Start() { StartCoroutine(Load_Home()); }

Routine Load_Home_Scene::Load_Home() {
  co_await WaitForSeconds(10);
  engine().scenes().LoadSceneAsync("Home");
}

void Load_Home_Scene::Close() {
  // With no reader or no image there is nothing to hide.
  const ReadJson* reader = ReadJson::Instance.Get();
  if (UiImage* image = reader ? reader->adImage.Get() : nullptr) image->object().SetActive(false);
}

}  // namespace stuntline
