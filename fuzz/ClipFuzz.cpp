// Animation clip text, checked against the game's classes.
#include "FuzzEngine.h"
#include "platform/anim/AnimationController.h"
#include "platform/core/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace stuntline;
  std::string error;
  AnimationController::Parse(FuzzText(data, size), "animations/Fuzz.anim.json", &FuzzEngine().registry(), error);
  return 0;
}
