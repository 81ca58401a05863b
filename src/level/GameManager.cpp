#include "level/GameManager.h"

namespace stuntline {

Ref<GameManager> GameManager::insatnce;

void GameManager::Awake() { insatnce = Ref<GameManager>(this); }

}  // namespace stuntline
