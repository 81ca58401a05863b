// Scene text: parsed with the shipped prefabs, and built dormant when it parses.
#include <string>
#include <vector>

#include "FuzzEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace stuntline;
  Engine& engine = FuzzEngine();
  std::string error;
  auto scene = SceneFile::ParseText(FuzzText(data, size), "fuzz.scene.json", engine.registry(), engine.settings(),
                                    engine.prefabs(), error);
  if (!scene) return 0;
  // The engine is shared by every input in the process, so the roots of a successful build are
  // collected here and discarded one by one; otherwise objects would pile up from run to run.
  std::vector<Object*> roots;
  if (SceneFile::Build(*scene, engine, roots, error))
    for (Object* root : roots) engine.DiscardDormant(*root);
  return 0;
}
