#include "level/CanvasManager.h"

namespace stuntline {

Ref<CanvasManager> CanvasManager::Instance;

void CanvasManager::Awake() { Instance = Ref<CanvasManager>(this); }

}  // namespace stuntline
