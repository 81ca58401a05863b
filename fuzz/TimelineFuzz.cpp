// Input timeline text; a timeline that parses is played out to its end.
#include "FuzzEngine.h"
#include "app/InputTimeline.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace stuntline;
  std::string error;
  auto timeline = InputTimeline::Parse(FuzzText(data, size), "fuzz.txt", error);
  if (timeline) timeline->TakeDue(1e300);
  return 0;
}
