// Project settings text.
#include "FuzzEngine.h"
#include "platform/core/Log.h"
#include "platform/core/ProjectSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace stuntline;
  // Nothing here calls FuzzEngine(), which quietens the log for other targets, so this one does it
  // itself.
  SetLogVerbose(false);
  ProjectSettings::Parse(FuzzText(data, size), "project.json", STUNTLINE_ASSET_DIR);
  return 0;
}
